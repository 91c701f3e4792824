#pragma once
#include "ui/TForm.h"
#include "ui_Unit10.h"

// Free resources and permitted programming steps.
class TForm10 final : public TForm, public Ui::TForm10 {
public:
    explicit TForm10(TApplication& app);
};

extern TForm10* Form10;
