#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit54.h"

// Control-tape storage server link: the server's address, port, period and DNS name, read, set and kept in
// .TX3 files.
class TForm54 final : public TForm, public Ui::TForm54 {
public:
    explicit TForm54(TApplication& app);

    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Прочитать настройки сервера  хранения КЛЕФ"
    void Button2Click(TObject* Sender);  // "Сохранить настройки сервера  хранения КЛЕФ"
    void Button4Click(TObject* Sender);  // "Загрузить из файла"
    void Button5Click(TObject* Sender);  // "Сохранить в файл"
    void Button3Click(TObject* Sender);  // "Выход"
};

extern TForm54* Form54;
