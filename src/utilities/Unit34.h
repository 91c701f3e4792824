#pragma once
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit34.h"

// Payment forms.
class TForm34 final : public TForm, public Ui::TForm34 {
public:
    explicit TForm34(TApplication& app);

    // Payment forms of the registrar; set at connection and by every diagnostics request.
    int32_t PaymentFormCount = 0;
};

extern TForm34* Form34;
