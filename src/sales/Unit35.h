#pragma once
#include "ui/TForm.h"
#include "ui_Unit35.h"

// Annuls or closes an open receipt.
class TForm35 final : public TForm, public Ui::TForm35 {
public:
    explicit TForm35(TApplication& app);
};

extern TForm35* Form35;
