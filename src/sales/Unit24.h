#pragma once
#include "ui/TForm.h"
#include "ui_Unit24.h"

// Report on goods sold.
class TForm24 final : public TForm, public Ui::TForm24 {
public:
    explicit TForm24(TApplication& app);
};

extern TForm24* Form24;
