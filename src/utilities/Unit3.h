#pragma once
#include "ui/TForm.h"
#include "ui_Unit3.h"

// The about box: the program's version and build date, and the registrar models it serves.
class TForm3 final : public TForm, public Ui::TForm3 {
public:
    explicit TForm3(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
};

extern TForm3* Form3;
