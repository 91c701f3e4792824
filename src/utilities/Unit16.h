#pragma once
#include "ui/TForm.h"
#include "ui_Unit16.h"

// Created with the others; no behaviour of its own.
class TForm16 final : public TForm, public Ui::TForm16 {
public:
    explicit TForm16(TApplication& app);
};

extern TForm16* Form16;
