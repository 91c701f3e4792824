#pragma once
#include "ui/TForm.h"
#include "ui_Unit22.h"

// Asks what the fiscal parameter window is to program.
class TForm22 final : public TForm, public Ui::TForm22 {
public:
    explicit TForm22(TApplication& app);
};

extern TForm22* Form22;
