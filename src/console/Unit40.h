#pragma once
#include "ui/TForm.h"
#include "ui_Unit40.h"

// The script variables beside the monitor.
class TForm40 final : public TForm, public Ui::TForm40 {
public:
    explicit TForm40(TApplication& app);
};

extern TForm40* Form40;
