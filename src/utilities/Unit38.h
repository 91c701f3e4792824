#pragma once
#include "ui/TForm.h"
#include "ui_Unit38.h"

// Maintenance reminder.
class TForm38 final : public TForm, public Ui::TForm38 {
public:
    explicit TForm38(TApplication& app);
};

extern TForm38* Form38;
