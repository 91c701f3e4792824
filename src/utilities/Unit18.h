#pragma once
#include "ui/TForm.h"
#include "ui_Unit18.h"

// Created with the others; no behaviour of its own.
class TForm18 final : public TForm, public Ui::TForm18 {
public:
    explicit TForm18(TApplication& app);
};

extern TForm18* Form18;
