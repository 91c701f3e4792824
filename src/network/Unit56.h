#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit56.h"

// Event scheduler, GPRS server and internal log: the registrar's scheduled events, the address and port of its
// GPRS server beside a view of its own network, and a reader of its internal log queue.
class TForm56 final : public TForm, public Ui::TForm56 {
public:
    explicit TForm56(TApplication& app);

    // Reads the GPRS server into the page; false when a step failed (its message has been shown).
    bool RepNoSuc();
    // Reads the number of events and every event into the grid; false when a step failed.
    bool ReRead();

    // Once an activation has read and shown the network view in full, it is not read again for the run.
    static bool NetworkViewLoaded;

    TSaveDialog SaveDialog1;

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Прочитать события"
    void Button3Click(TObject* Sender);  // "Удалить событие"
    void Button4Click(TObject* Sender);  // "Добавить событие"
    void Button5Click(TObject* Sender);  // "Прочитать настройки сети"
    void Button6Click(TObject* Sender);  // "Установить настройки сети"
    void Button7Click(TObject* Sender);  // "Читать лог"
    void Button8Click(TObject* Sender);  // "Сохранить"
    void CheckBox2Click(TObject* Sender);

    bool ReadNetworkView();
    void ClearEventRows(int lastRow);
    bool PasswordFits() const;

    int eventCount = -1;
    bool logReading_ = false;
};

extern TForm56* Form56;
