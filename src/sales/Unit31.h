#pragma once
#include "ui/TForm.h"
#include "ui_Unit31.h"

// Additional daily reports.
class TForm31 final : public TForm, public Ui::TForm31 {
public:
    explicit TForm31(TApplication& app);
};

extern TForm31* Form31;
