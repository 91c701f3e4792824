#pragma once
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit11.h"

// Receipt header and advertising lines.
class TForm11 final : public TForm, public Ui::TForm11 {
public:
    explicit TForm11(TApplication& app);

    // Default line option of the header and advertising rows; the main window sets it at each activation.
    int32_t HeadFootDefault = 0;
};

extern TForm11* Form11;
