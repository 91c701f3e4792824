#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit42.h"

// Remote service server link: the server's address, port and DNS name, read, set and kept in .TX2 files; the
// registrar's own network settings are shown beside them.
class TForm42 final : public TForm, public Ui::TForm42 {
public:
    explicit TForm42(TApplication& app);

    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

private:
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Прочитать настройки сети"
    void Button2Click(TObject* Sender);  // "Установить настройки сети"
    void Button4Click(TObject* Sender);  // "Загрузить из файла"
    void Button5Click(TObject* Sender);  // "Сохранить в файл"
    void Button3Click(TObject* Sender);  // "Выход"

    // The texts that differ between the read on activation and the read on the button.
    struct ReadTexts {
        QString DnsTimeout;
        QString DnsFailureTitle;
        QString NetworkTimeout;
        QString NetworkFailureTitle;
        bool EmptyWithoutReply;  // the button's read empties the network edits also when D1h is not answered
    };
    // Reads DNS settings and D1h into the controls; true when every field was shown.
    bool ReadSettings(const ReadTexts& texts);

    bool activationReadDone_ = false;   // a read on activation has succeeded in this run
    bool activationReadTried_ = false;  // in this showing: a failing read is not repeated at each activation
};

extern TForm42* Form42;
