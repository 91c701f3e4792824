#pragma once
#include "ui/TForm.h"
#include "ui_Unit42.h"

// Remote service server link.
class TForm42 final : public TForm, public Ui::TForm42 {
public:
    explicit TForm42(TApplication& app);
};

extern TForm42* Form42;
