#pragma once
#include "ui/TForm.h"
#include "ui_Unit13.h"

// Mode passwords: sets the registrar's programming, reports and administrator passwords.
class TForm13 final : public TForm, public Ui::TForm13 {
public:
    explicit TForm13(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Выполнить"
    void Button3Click(TObject* Sender);  // "Закрыть"
};

extern TForm13* Form13;
