#pragma once
#include "ui/TForm.h"
#include "ui_Unit39.h"

// Service counters.
class TForm39 final : public TForm, public Ui::TForm39 {
public:
    explicit TForm39(TApplication& app);
};

extern TForm39* Form39;
