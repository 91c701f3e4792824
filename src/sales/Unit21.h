#pragma once
#include "ui/TForm.h"
#include "ui_Unit21.h"

// Drives a fiscal receipt by hand.
class TForm21 final : public TForm, public Ui::TForm21 {
public:
    explicit TForm21(TApplication& app);
};

extern TForm21* Form21;
