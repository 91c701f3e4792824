#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit65.h"

// Ethernet sales server link: the server's address, port and DNS name, read, set and kept in .TX2 files; the
// period is shown as the registrar reports it and sent back unchanged.
class TForm65 final : public TForm, public Ui::TForm65 {
public:
    explicit TForm65(TApplication& app);

    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

private:
    void Button1Click(TObject* Sender);  // "Прочитать настройки сети"
    void Button2Click(TObject* Sender);  // "Установить настройки сети"
    void Button4Click(TObject* Sender);  // "Загрузить из файла"
    void Button5Click(TObject* Sender);  // "Сохранить в файл"
    void Button3Click(TObject* Sender);  // "Закрыть"
};

extern TForm65* Form65;
