#pragma once
#include "ui/TForm.h"
#include "ui_Unit29.h"

// Created with the others; no behaviour of its own.
class TForm29 final : public TForm, public Ui::TForm29 {
public:
    explicit TForm29(TApplication& app);
};

extern TForm29* Form29;
