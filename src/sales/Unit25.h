#pragma once
#include "ui/TForm.h"
#include "ui_Unit25.h"

// The periodic report, by dates or by report numbers, short or full.
class TForm25 final : public TForm, public Ui::TForm25 {
public:
    explicit TForm25(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void RadioGroup1Click(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Выход"
    void Button2Click(TObject* Sender);  // "Сделать отчет"
    void Button3Click(TObject* Sender);  // status-byte view
};

extern TForm25* Form25;
