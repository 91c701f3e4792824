#pragma once
#include "ui/TForm.h"
#include "ui_Unit31.h"

// The additional daily reports: by departments, by operators, the control tape.
class TForm31 final : public TForm, public Ui::TForm31 {
public:
    explicit TForm31(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Отчет"
    void Button4Click(TObject* Sender);  // status-byte view
};

extern TForm31* Form31;
