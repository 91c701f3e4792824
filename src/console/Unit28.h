#pragma once
#include "ui/TForm.h"
#include "ui_Unit28.h"

// Exchange monitor and script runner.
class TForm28 final : public TForm, public Ui::TForm28 {
public:
    explicit TForm28(TApplication& app);
};

extern TForm28* Form28;
