#pragma once
#include "ui/TForm.h"
#include "ui_Unit41.h"

// Receipt copies.
class TForm41 final : public TForm, public Ui::TForm41 {
public:
    explicit TForm41(TApplication& app);
};

extern TForm41* Form41;
