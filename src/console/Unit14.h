#pragma once
#include "ui/TForm.h"
#include "ui_Unit14.h"

// Sends one typed command and shows its decoded reply.
class TForm14 final : public TForm, public Ui::TForm14 {
public:
    explicit TForm14(TApplication& app);
};

extern TForm14* Form14;
