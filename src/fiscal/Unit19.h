#pragma once
#include "ui/TForm.h"
#include "ui_Unit19.h"

// Puts the registrar into fiscal service.
class TForm19 final : public TForm, public Ui::TForm19 {
public:
    explicit TForm19(TApplication& app);
};

extern TForm19* Form19;
