#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit45.h"

// Reads the registrar's firmware into a file through its data source (E7h kind 5, then E8h packets).
class TForm45 final : public TForm, public Ui::TForm45 {
public:
    explicit TForm45(TApplication& app);

    bool StopRequested = false;
    TSaveDialog* SaveDialog1;

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Чтение внутреннего ПО"
    void Button2Click(TObject* Sender);  // "Выход"
    void Button3Click(TObject* Sender);  // "Стоп"
    bool running_ = false;
};

extern TForm45* Form45;
