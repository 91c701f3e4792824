#pragma once
#include "ui/TForm.h"
#include "ui_Unit23.h"

// Daily reports.
class TForm23 final : public TForm, public Ui::TForm23 {
public:
    explicit TForm23(TApplication& app);
};

extern TForm23* Form23;
