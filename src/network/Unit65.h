#pragma once
#include "ui/TForm.h"
#include "ui_Unit65.h"

// Ethernet sales server link.
class TForm65 final : public TForm, public Ui::TForm65 {
public:
    explicit TForm65(TApplication& app);
};

extern TForm65* Form65;
