#pragma once
#include "ui/TForm.h"
#include "ui_Unit12.h"

// Operators.
class TForm12 final : public TForm, public Ui::TForm12 {
public:
    explicit TForm12(TApplication& app);
};

extern TForm12* Form12;
