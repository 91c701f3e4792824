#pragma once
#include "ui/TForm.h"
#include "ui_Unit48.h"

// Daily reports of the TKM family: X, Z, and unloading and resetting the control tape.
class TForm48 final : public TForm, public Ui::TForm48 {
public:
    explicit TForm48(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "X-отчет"
    void Button3Click(TObject* Sender);  // "Z-отчет"
    void Button4Click(TObject* Sender);  // "Состояние регистратора"
    void Button6Click(TObject* Sender);  // "Выгрузка и обнуления контрольной ленты"
};

extern TForm48* Form48;
