#pragma once
#include "ui/TForm.h"
#include "ui_Unit50.h"

// Sets the registrar's ID_DEV and reads it from the fiscal memory or the card.
class TForm50 final : public TForm, public Ui::TForm50 {
public:
    explicit TForm50(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Прочитать ID_DEV"
    void Button2Click(TObject* Sender);  // "Установить ID_DEV"
    void Button3Click(TObject* Sender);  // "Закрыть"
};

extern TForm50* Form50;
