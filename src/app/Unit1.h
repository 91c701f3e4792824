#pragma once
#include <QString>
#include <cstdint>

#include "platform/Socket.h"
#include "ui/Menus.h"
#include "ui/TForm.h"
#include "ui_Unit1.h"

// The main window: the connection panel that reaches a registrar through its endpoint, the menus that open the
// task windows, and the settings file that keeps the connection edits between runs.
class TForm1 final : public TForm, public Ui::TForm1 {
public:
    explicit TForm1(TApplication& app);
    ~TForm1() override;

    // Device facts of the identified registrar.
    QString DeviceModelName;
    int32_t LineWidthChars = 0;  // -1 from the creation event until the registrar reports it
    int32_t TaxGroupCount = 0;

    // Stop request for the handshake wait, set by the reboot button.
    uint8_t ConnectAbortRequested = 0;
    // "LogFile"/"LogName" as read at the last connection attempt that had logging on.
    QString LogNameBuffer;
    // The title the command test console is shown with.
    QString TitleBuffer;

    TClientSocket ClientSocket1;

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N6 = nullptr;  // "Продажа"
    TMenuItem* N7 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* N10 = nullptr;
    TMenuItem* N16 = nullptr;
    TMenuItem* N4 = nullptr;  // "Команды"
    TMenuItem* N31 = nullptr;
    TMenuItem* N24 = nullptr;
    TMenuItem* N2 = nullptr;  // "Отчеты"
    TMenuItem* N11 = nullptr;
    TMenuItem* TKM2K81 = nullptr;
    TMenuItem* N12 = nullptr;
    TMenuItem* N13 = nullptr;
    TMenuItem* N14 = nullptr;
    TMenuItem* N22 = nullptr;
    TMenuItem* N15 = nullptr;
    TMenuItem* N17 = nullptr;  // "Утилиты"
    TMenuItem* N25 = nullptr;
    TMenuItem* N26 = nullptr;
    TMenuItem* N36 = nullptr;
    TMenuItem* N27 = nullptr;
    TMenuItem* N18 = nullptr;
    TMenuItem* N40 = nullptr;
    TMenuItem* N20 = nullptr;
    TMenuItem* N21 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N41 = nullptr;  // "Ширина чековой ленты", hidden for good
    TMenuItem* N28 = nullptr;  // "Фискальные параметры"
    TMenuItem* N29 = nullptr;
    TMenuItem* N30 = nullptr;
    TMenuItem* N19 = nullptr;
    TMenuItem* N42 = nullptr;
    TMenuItem* N33 = nullptr;
    TMenuItem* N38 = nullptr;
    TMenuItem* N34 = nullptr;
    TMenuItem* WiFi1 = nullptr;
    TMenuItem* N35 = nullptr;
    TMenuItem* N37 = nullptr;
    TMenuItem* N23 = nullptr;
    TMenuItem* N32 = nullptr;
    TMenuItem* IDDEV1 = nullptr;
    TMenuItem* N43 = nullptr;
    TMenuItem* N44 = nullptr;
    TMenuItem* N5 = nullptr;  // "О программе..."

    // How a connection attempt goes on after a step: it is over, or it starts again with fresh settings.
    enum class AttemptEnd { Finished, Restart };

    // The readiness check after a good answer: false when the attempt has to start again (the lamps are red
    // then and one of the few automatic restarts of the run is used up).
    bool ReadinessCheck();

    // Identifies the registrar once the endpoint has attached it; ends the connect button's handler.
    AttemptEnd IdentifyRegistrar();
    // What the status button does.
    void StatusButtonCheck();

    // Whether a connection attempt is under way (its handshake may be waiting, with events let through).
    bool ConnectAttemptRunning() const { return connectAttemptRunning_; }

private:
    void BuildMenu();
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Состояние регистратора"
    void Button3Click(TObject* Sender);  // "Подключить" / "Отключить"
    void Button4Click(TObject* Sender);  // "Прервать соединение"
    void Button5Click(TObject* Sender);  // "Перезагрузить принтер"

    void ClientSocket1Lookup(TClientSocket* Socket);
    void ClientSocket1Connecting(TClientSocket* Socket);
    void ClientSocket1Connect(TClientSocket* Socket);
    void ClientSocket1Disconnect(TClientSocket* Socket);
    void ClientSocket1Error(TClientSocket* Socket, int& ErrorCode);

    void N7Click(TObject* Sender);
    void N8Click(TObject* Sender);
    void N9Click(TObject* Sender);
    void N10Click(TObject* Sender);
    void N16Click(TObject* Sender);
    void N31Click(TObject* Sender);
    void DoIt1();
    void N24Click(TObject* Sender);
    void N11Click(TObject* Sender);
    void TKM2K81Click(TObject* Sender);
    void N12Click(TObject* Sender);
    void N13Click(TObject* Sender);
    void N14Click(TObject* Sender);
    void N22Click(TObject* Sender);
    void N15Click(TObject* Sender);
    void N25Click(TObject* Sender);
    void N26Click(TObject* Sender);
    void N36Click(TObject* Sender);
    void N27Click(TObject* Sender);
    void N18Click(TObject* Sender);
    void N40Click(TObject* Sender);
    void N20Click(TObject* Sender);
    void N21Click(TObject* Sender);
    void N1Click(TObject* Sender);
    void N3Click(TObject* Sender);
    void N41Click(TObject* Sender);
    void N29Click(TObject* Sender);
    void N30Click(TObject* Sender);
    void N19Click(TObject* Sender);
    void N42Click(TObject* Sender);
    void N33Click(TObject* Sender);
    void N38Click(TObject* Sender);
    void N34Click(TObject* Sender);
    void WiFi1Click(TObject* Sender);
    void N35Click(TObject* Sender);
    void N37Click(TObject* Sender);
    void N23Click(TObject* Sender);
    void N32Click(TObject* Sender);
    void IDDEV1Click(TObject* Sender);
    void N43Click(TObject* Sender);
    void N44Click(TObject* Sender);
    void N5Click(TObject* Sender);

    AttemptEnd RunConnectAttempt();
    // A diagnostics reply whose line width or tax group count is not a number: not connected.
    void FailIdentification();
    // Adapts the windows and menus to DeviceModelName; narrowTape is the tape the registrar's options select.
    void ApplyModelRules(bool narrowTape);
    void Disconnect();
    void AbortConnection();
    void SetLamps(TColor color);
    void SetDeviceMenusEnabled(bool enabled);

    bool connectAttemptRunning_ = false;
    bool closedDuringAttempt_ = false;
    // A settings file or log that cannot be used is reported once, not at every activation or attempt; a
    // problem that goes away and comes back is reported again.
    QString settingsProblemShown_;
    QString logProblemShown_;
};

extern TForm1* Form1;

// Automatic restarts of connection attempts in this run; only ever counted up, so at most three happen.
extern int32_t ConnectRetryCount;
