#pragma once
#include "ui/TForm.h"
#include "ui_Unit13.h"

// Mode passwords.
class TForm13 final : public TForm, public Ui::TForm13 {
public:
    explicit TForm13(TApplication& app);
};

extern TForm13* Form13;
