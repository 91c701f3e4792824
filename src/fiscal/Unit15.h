#pragma once
#include "ui/TForm.h"
#include "ui_Unit15.h"

// Sets the registrar's clock (and restarts it) and programs its factory number.
class TForm15 final : public TForm, public Ui::TForm15 {
public:
    explicit TForm15(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Установить": factory number
    void Button3Click(TObject* Sender);  // "Установить дату и время"
};

extern TForm15* Form15;
