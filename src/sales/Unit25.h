#pragma once
#include "ui/TForm.h"
#include "ui_Unit25.h"

// Periodic report.
class TForm25 final : public TForm, public Ui::TForm25 {
public:
    explicit TForm25(TApplication& app);
};

extern TForm25* Form25;
