#pragma once
#include "ui/TForm.h"
#include "ui_Unit43.h"

// Created with the others; no behaviour of its own.
class TForm43 final : public TForm, public Ui::TForm43 {
public:
    explicit TForm43(TApplication& app);
};

extern TForm43* Form43;
