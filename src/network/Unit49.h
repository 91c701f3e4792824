#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit49.h"

// Acquirer server link: how the registrar takes its own address and reaches the acquirer's server, read, set,
// printed, and kept in .TX1 files.
class TForm49 final : public TForm, public Ui::TForm49 {
public:
    explicit TForm49(TApplication& app);

    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Прочитать настройки сети"
    void Button2Click(TObject* Sender);  // "Установить настройки сети"
    void Button6Click(TObject* Sender);  // "Печать настроек сети"
    void Button4Click(TObject* Sender);  // "Загрузить из файла"
    void Button5Click(TObject* Sender);  // "Сохранить в файл"
    void Button3Click(TObject* Sender);  // "Выход"

    // Set by the first activation and by every read; the defaults are put in only before that.
    bool defaultsDone_ = false;
};

extern TForm49* Form49;
