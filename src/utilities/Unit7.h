#pragma once
#include "ui/TForm.h"
#include "ui_Unit7.h"

// Fiscal memory read, write and clear.
class TForm7 final : public TForm, public Ui::TForm7 {
public:
    explicit TForm7(TApplication& app);
};

extern TForm7* Form7;
