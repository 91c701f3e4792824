#pragma once
#include "ui/TForm.h"
#include "ui_Unit55.h"

// WiFi settings.
class TForm55 final : public TForm, public Ui::TForm55 {
public:
    explicit TForm55(TApplication& app);
};

extern TForm55* Form55;
