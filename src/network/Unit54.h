#pragma once
#include "ui/TForm.h"
#include "ui_Unit54.h"

// Control-tape storage server link.
class TForm54 final : public TForm, public Ui::TForm54 {
public:
    explicit TForm54(TApplication& app);
};

extern TForm54* Form54;
