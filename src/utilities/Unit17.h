#pragma once
#include "ui/TForm.h"
#include "ui_Unit17.h"

// Created with the others; no behaviour of its own.
class TForm17 final : public TForm, public Ui::TForm17 {
public:
    explicit TForm17(TApplication& app);
};

extern TForm17* Form17;
