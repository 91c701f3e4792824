#pragma once
#include "ui/TForm.h"
#include "ui_Unit57.h"

// Payment recipients and additional reports: the bank details of a payment recipient, and the print of one of
// the registrar's additional daily reports.
class TForm57 final : public TForm, public Ui::TForm57 {
public:
    explicit TForm57(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Установить параметры"
    void Button3Click(TObject* Sender);  // "Печать дополнительных отчетов"
};

extern TForm57* Form57;
