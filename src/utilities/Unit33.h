#pragma once
#include "ui/TForm.h"
#include "ui_Unit33.h"

// Created with the others; no behaviour of its own.
class TForm33 final : public TForm, public Ui::TForm33 {
public:
    explicit TForm33(TApplication& app);
};

extern TForm33* Form33;
