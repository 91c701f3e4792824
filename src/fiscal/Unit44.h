#pragma once
#include "ui/TForm.h"
#include "ui_Unit44.h"

// Data-transfer module state of the modem models.
class TForm44 final : public TForm, public Ui::TForm44 {
public:
    explicit TForm44(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Получить отчет"
};

extern TForm44* Form44;
