#pragma once
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit36.h"

// Shows, item by item, what a programming run of the fiscal parameters did.
class TForm36 final : public TForm, public Ui::TForm36 {
public:
    explicit TForm36(TApplication& app);

    // Written by the caller before the dialog is shown: 1 programmed, 0 failed, -1 not programmed.
    int32_t FiscalNumberResult = 0;
    int32_t RegNumberResult = 0;
    int32_t TaxRatesResult = 0;

private:
    void FormActivate(TObject* Sender);
    void Button2Click(TObject* Sender);  // "Продолжить"
};

extern TForm36* Form36;
