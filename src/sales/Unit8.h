#pragma once
#include "ui/TForm.h"
#include "ui_Unit8.h"

// Prints free text as a non-fiscal receipt.
class TForm8 final : public TForm, public Ui::TForm8 {
public:
    explicit TForm8(TApplication& app);
};

extern TForm8* Form8;
