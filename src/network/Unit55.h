#pragma once
#include "ui/TForm.h"
#include "ui_Unit55.h"

// WiFi settings: the network name, authorisation mode, cipher and key the registrar joins its router with,
// and whether it is connected to it.
struct DeviceReply;

class TForm55 final : public TForm, public Ui::TForm55 {
public:
    explicit TForm55(TApplication& app);

private:
    void FormCreate();
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Прочитать"
    void Button3Click(TObject* Sender);  // "Записать"
    void Button4Click(TObject* Sender);  // "Связь с роутером"

    void RebuildCommandLine();
    // Sends one command of the window and judges it by the common steps; the reply when it succeeded.
    const DeviceReply* SendWiFiCommand(int code, const QString& fields, const QString& failureTitle);
    void EnableButtons(bool enabled);
};

extern TForm55* Form55;
