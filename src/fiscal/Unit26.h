#pragma once
#include "ui/TForm.h"
#include "ui_Unit26.h"

// Reads and writes the printer and document parameters.
class TForm26 final : public TForm, public Ui::TForm26 {
public:
    explicit TForm26(TApplication& app);
};

extern TForm26* Form26;
