#pragma once
#include "ui/TForm.h"
#include "ui_Unit49.h"

// Acquirer server link.
class TForm49 final : public TForm, public Ui::TForm49 {
public:
    explicit TForm49(TApplication& app);
};

extern TForm49* Form49;
