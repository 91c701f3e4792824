#pragma once
#include "ui/TForm.h"
#include "ui_Unit32.h"

// Reads and sets how many digits the registrar keeps after the decimal point.
class TForm32 final : public TForm, public Ui::TForm32 {
public:
    explicit TForm32(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Установить"
    void Button3Click(TObject* Sender);  // "Прочитать"
    void Button4Click(TObject* Sender);  // status-byte view
};

extern TForm32* Form32;
