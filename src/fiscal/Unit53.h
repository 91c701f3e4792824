#pragma once
#include "ui/TForm.h"
#include "ui_Unit53.h"

// The last successful acquirer session.
class TForm53 final : public TForm, public Ui::TForm53 {
public:
    explicit TForm53(TApplication& app);
};

extern TForm53* Form53;
