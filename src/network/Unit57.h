#pragma once
#include "ui/TForm.h"
#include "ui_Unit57.h"

// Payment recipients and additional reports.
class TForm57 final : public TForm, public Ui::TForm57 {
public:
    explicit TForm57(TApplication& app);
};

extern TForm57* Form57;
