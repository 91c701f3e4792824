#pragma once
#include "ui/TForm.h"
#include "ui_Unit47.h"

// Created with the others; no behaviour of its own.
class TForm47 final : public TForm, public Ui::TForm47 {
public:
    explicit TForm47(TApplication& app);
};

extern TForm47* Form47;
