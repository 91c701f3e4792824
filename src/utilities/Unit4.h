#pragma once
#include "ui/TForm.h"
#include "ui_Unit4.h"

// Created with the others; no behaviour of its own.
class TForm4 final : public TForm, public Ui::TForm4 {
public:
    explicit TForm4(TApplication& app);
};

extern TForm4* Form4;
