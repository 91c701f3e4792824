#pragma once
#include "ui/TForm.h"
#include "ui_Unit36.h"

// Reports what a fiscal parameter programming run did.
class TForm36 final : public TForm, public Ui::TForm36 {
public:
    explicit TForm36(TApplication& app);
};

extern TForm36* Form36;
