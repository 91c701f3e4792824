#pragma once
#include "ui/TForm.h"
#include "ui_Unit48.h"

// Daily reports of the TKM family.
class TForm48 final : public TForm, public Ui::TForm48 {
public:
    explicit TForm48(TApplication& app);
};

extern TForm48* Form48;
