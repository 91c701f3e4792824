#pragma once
#include "ui/TForm.h"
#include "ui_Unit9.h"

// Service cash in and out.
class TForm9 final : public TForm, public Ui::TForm9 {
public:
    explicit TForm9(TApplication& app);
};

extern TForm9* Form9;
