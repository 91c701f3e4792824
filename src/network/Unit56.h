#pragma once
#include "ui/TForm.h"
#include "ui_Unit56.h"

// Event scheduler, GPRS server and internal log.
class TForm56 final : public TForm, public Ui::TForm56 {
public:
    explicit TForm56(TApplication& app);
};

extern TForm56* Form56;
