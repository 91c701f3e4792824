#pragma once
#include "ui/TForm.h"
#include "ui_Unit46.h"

// Created with the others; no behaviour of its own.
class TForm46 final : public TForm, public Ui::TForm46 {
public:
    explicit TForm46(TApplication& app);
};

extern TForm46* Form46;
