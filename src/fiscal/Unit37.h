#pragma once
#include "ui/TForm.h"
#include "ui_Unit37.h"

// Reads and programs the fiscal identity and tax groups.
class TForm37 final : public TForm, public Ui::TForm37 {
public:
    explicit TForm37(TApplication& app);
};

extern TForm37* Form37;
