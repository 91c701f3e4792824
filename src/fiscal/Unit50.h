#pragma once
#include "ui/TForm.h"
#include "ui_Unit50.h"

// Sets and reads the ID_DEV.
class TForm50 final : public TForm, public Ui::TForm50 {
public:
    explicit TForm50(TApplication& app);
};

extern TForm50* Form50;
