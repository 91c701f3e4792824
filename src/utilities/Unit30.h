#pragma once
#include "ui/TForm.h"
#include "ui_Unit30.h"

// Created with the others; no behaviour of its own.
class TForm30 final : public TForm, public Ui::TForm30 {
public:
    explicit TForm30(TApplication& app);
};

extern TForm30* Form30;
