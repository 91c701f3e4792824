#pragma once
#include "ui/TForm.h"
#include "ui_Unit20.h"

// The article list and its upload.
class TForm20 final : public TForm, public Ui::TForm20 {
public:
    explicit TForm20(TApplication& app);
};

extern TForm20* Form20;
