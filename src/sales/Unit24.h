#pragma once
#include "ui/TForm.h"
#include "ui_Unit24.h"

// The report on goods sold between two goods codes.
class TForm24 final : public TForm, public Ui::TForm24 {
public:
    explicit TForm24(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Сделать отчет"
    void Button4Click(TObject* Sender);  // status refresh and status-byte view
};

extern TForm24* Form24;
