#pragma once
#include "ui/TForm.h"
#include "ui_Unit51.h"

// Data-transfer module state.
class TForm51 final : public TForm, public Ui::TForm51 {
public:
    explicit TForm51(TApplication& app);
};

extern TForm51* Form51;
