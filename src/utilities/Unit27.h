#pragma once
#include "ui/TForm.h"
#include "ui_Unit27.h"

// The device clock.
class TForm27 final : public TForm, public Ui::TForm27 {
public:
    explicit TForm27(TApplication& app);
};

extern TForm27* Form27;
