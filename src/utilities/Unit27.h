#pragma once
#include "ui/TForm.h"
#include "ui_Unit27.h"

// The device clock: sets the registrar's date and time and reads them back.
class TForm27 final : public TForm, public Ui::TForm27 {
public:
    explicit TForm27(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Выход"
    void Button2Click(TObject* Sender);  // read
    void Button3Click(TObject* Sender);  // set
    void Button4Click(TObject* Sender);  // status-byte view
};

extern TForm27* Form27;
