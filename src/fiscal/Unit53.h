#pragma once
#include "ui/TForm.h"
#include "ui_Unit53.h"

// Date and time of the registrar's last successful session with the acquirer.
class TForm53 final : public TForm, public Ui::TForm53 {
public:
    explicit TForm53(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Выполнить"
};

extern TForm53* Form53;
