#pragma once
#include "ui/TForm.h"
#include "ui_Unit6.h"

// Logo upload.
class TForm6 final : public TForm, public Ui::TForm6 {
public:
    explicit TForm6(TApplication& app);
};

extern TForm6* Form6;
