#pragma once
#include "ui/TForm.h"
#include "ui_Unit32.h"

// Reads and sets the decimal point position.
class TForm32 final : public TForm, public Ui::TForm32 {
public:
    explicit TForm32(TApplication& app);
};

extern TForm32* Form32;
