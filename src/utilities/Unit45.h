#pragma once
#include "ui/TForm.h"
#include "ui_Unit45.h"

// Firmware read.
class TForm45 final : public TForm, public Ui::TForm45 {
public:
    explicit TForm45(TApplication& app);
};

extern TForm45* Form45;
