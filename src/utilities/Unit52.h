#pragma once
#include "ui/TForm.h"
#include "ui_Unit52.h"

// Created with the others; no behaviour of its own.
class TForm52 final : public TForm, public Ui::TForm52 {
public:
    explicit TForm52(TApplication& app);
};

extern TForm52* Form52;
