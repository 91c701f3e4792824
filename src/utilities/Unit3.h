#pragma once
#include "ui/TForm.h"
#include "ui_Unit3.h"

// The about box.
class TForm3 final : public TForm, public Ui::TForm3 {
public:
    explicit TForm3(TApplication& app);
};

extern TForm3* Form3;
