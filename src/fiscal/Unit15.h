#pragma once
#include "ui/TForm.h"
#include "ui_Unit15.h"

// Sets the clock and programs the factory number.
class TForm15 final : public TForm, public Ui::TForm15 {
public:
    explicit TForm15(TApplication& app);
};

extern TForm15* Form15;
