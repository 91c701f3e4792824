/*
 * The main window: the host and ID_DEV edits, two lamps, the connect, status, close, disconnect
 * and reboot buttons, and the menus that open the task windows modally. Each activation reads
 * fpinit.ini into the edits and a few task windows. The connect button runs attempts: read the
 * connection settings, open the socket, wait through the ID_DEV handshake, check readiness, then
 * call IdentifyRegistrar. An attempt may ask to be run again, up to three automatic restarts in
 * all. The flags connectAttemptRunning_ and closedDuringAttempt_, and the global
 * ConnectAbortRequested, let the close and reboot buttons end a handshake that is waiting. The
 * close button saves the edits before the window closes.
 */
#include "app/Unit1.h"

#include <QDir>
#include <QMenuBar>
#include <clocale>

#include "app/BuildInfo.h"
#include "app/MainSettings.h"
#include "console/Unit14.h"
#include "console/Unit28.h"
#include "device/DeviceApi.h"
#include "device/Exchange.h"
#include "device/ExchangeLog.h"
#include "device/Handshake.h"
#include "device/Settings.h"
#include "fiscal/Unit15.h"
#include "fiscal/Unit19.h"
#include "fiscal/Unit26.h"
#include "fiscal/Unit32.h"
#include "fiscal/Unit37.h"
#include "fiscal/Unit44.h"
#include "fiscal/Unit50.h"
#include "fiscal/Unit51.h"
#include "fiscal/Unit53.h"
#include "network/Unit42.h"
#include "network/Unit49.h"
#include "network/Unit54.h"
#include "network/Unit55.h"
#include "network/Unit56.h"
#include "network/Unit57.h"
#include "network/Unit65.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "sales/Unit10.h"
#include "sales/Unit20.h"
#include "sales/Unit21.h"
#include "sales/Unit23.h"
#include "sales/Unit24.h"
#include "sales/Unit25.h"
#include "sales/Unit31.h"
#include "sales/Unit35.h"
#include "sales/Unit41.h"
#include "sales/Unit48.h"
#include "sales/Unit8.h"
#include "sales/Unit9.h"
#include "state/Unit2.h"
#include "ui/Dialogs.h"
#include "utilities/Unit11.h"
#include "utilities/Unit12.h"
#include "utilities/Unit13.h"
#include "utilities/Unit27.h"
#include "utilities/Unit3.h"
#include "utilities/Unit34.h"
#include "utilities/Unit38.h"
#include "utilities/Unit39.h"
#include "utilities/Unit45.h"
#include "utilities/Unit47.h"
#include "utilities/Unit6.h"
#include "utilities/Unit7.h"

// The one main window for other units; null until assigned.
TForm1* Form1 = nullptr;
// Within this file it is only ever incremented, by ReadinessCheck. Once it reaches
// MaxAutomaticRestarts, a failed check no longer restarts.
int32_t ConnectRetryCount = 0;

namespace {

constexpr int MaxAutomaticRestarts = 3;

QString MainWindowCaption() {
    return QStringLiteral("ПО Kastornet (вер. ") + ProgramVersionText() + QStringLiteral(" от ") + BuildDateText() +
           QStringLiteral(")");
}

// Why the close button keeps the window open: the edit named by its label holds what the file cannot.
QString UnsavableEditText(QString labelCaption) {
    // A caption "Host:" becomes "Host", so the quoted name has no colon.
    if (labelCaption.endsWith(u':')) labelCaption.chop(1);
    return QStringLiteral("Поле \"") + labelCaption +
           QStringLiteral(
               "\" содержит символы, которые нельзя записать в fpinit.ini (кодовая страница 1251).\n"
               "Исправьте значение.");
}

// A command's parameter text that starts with the default password.
QByteArray WithDefaultPassword(const char* rest) {
    // The password is converted lossily to code page 1251 and the rest follows it, e.g. the
    // password then ";20;0;".
    return ToCp1251Lossy(DefaultPassword()) + QByteArray(rest);
}

// Marks a connection attempt as under way for as long as it runs, however it ends.
class AttemptScope {
public:
    // Set on entry to Button3Click and held across every restart of the loop, so the window sees
    // one attempt under way until the loop ends.
    AttemptScope(bool& running, bool& closed) : running_(running), closed_(closed) {
        running_ = true;
        closed_ = false;
    }
    // Runs however Button3Click leaves, including by an exception, so a later press is never
    // refused by a stale running flag.
    ~AttemptScope() {
        running_ = false;
        closed_ = false;
    }
    AttemptScope(const AttemptScope&) = delete;
    AttemptScope& operator=(const AttemptScope&) = delete;

private:
    bool& running_;
    bool& closed_;
};

}  // namespace

TForm1::TForm1(TApplication& app) : TForm(app) {
    setupUi(this);
    SetCaption(MainWindowCaption());
    BuildMenu();
    // As wide as the menu bar, so that no menu ("О программе..." last of all) folds away behind its extension.
    setMinimumWidth(qMax(MainMenu1->MenuBar()->sizeHint().width(), minimumSizeHint().width()));
    Position = poScreenCenter;

    Shape1->SetShape(stRoundRect);
    Shape2->SetShape(stRectangle);
    // The lamps are found by the labels beside them; their description says the colour (TShape).
    Shape1->setAccessibleName(Label3->Caption());
    Shape2->setAccessibleName(Label4->Caption());
    // Red is also the state RunConnectAttempt reads as "not connected", so the window starts ready
    // to connect.
    SetLamps(clRed);
    StatusBar1->SetSimplePanel(true);
    StatusBar1->SetSimpleText(QString());

    // The socket's events go to the member handlers, which colour Shape2 and enable the disconnect
    // and reboot buttons.
    ClientSocket1.OnLookup = [this](TClientSocket* s) { ClientSocket1Lookup(s); };
    ClientSocket1.OnConnecting = [this](TClientSocket* s) { ClientSocket1Connecting(s); };
    ClientSocket1.OnConnect = [this](TClientSocket* s) { ClientSocket1Connect(s); };
    ClientSocket1.OnDisconnect = [this](TClientSocket* s) { ClientSocket1Disconnect(s); };
    ClientSocket1.OnError = [this](TClientSocket* s, int& code) { ClientSocket1Error(s, code); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };

    // The exchange reconnects with this socket and the two edits when the link breaks.
    SetDeviceLink(DeviceLink{&ClientSocket1, [this] { return Edit1->Text(); }, [this] { return Edit2->Text(); }});
}

// Clears the device link only when it still points at this window's socket, so a link set by
// someone else is left alone.
TForm1::~TForm1() {
    if (CurrentDeviceLink().Socket == &ClientSocket1) SetDeviceLink(DeviceLink{});
}

void TForm1::BuildMenu() {
    MainMenu1 = new TMainMenu(this);
    // Adds a child with the given caption and hands its click to the handler; the item is returned
    // so it can be kept in a member.
    auto item = [](TMenuItem* parent, const QString& caption, std::function<void(TObject*)> handler) {
        TMenuItem* child = parent->Add(caption);
        child->OnClick = std::move(handler);
        return child;
    };

    N6 = MainMenu1->Add("Продажа");
    N7 = item(N6, "Программировать товары", [this](TObject* s) { N7Click(s); });
    N8 = item(N6, "Фискальный чек", [this](TObject* s) { N8Click(s); });
    N9 = item(N6, "Печать нефискального чека", [this](TObject* s) { N9Click(s); });
    N10 = item(N6, "Служебное внесение и изъятие денег", [this](TObject* s) { N10Click(s); });
    N16 = item(N6, "Аннулирование и закрытие чека", [this](TObject* s) { N16Click(s); });

    N4 = MainMenu1->Add("Команды");
    N31 = item(N4, "Тест команд", [this](TObject* s) { N31Click(s); });
    N24 = item(N4, "Запуск скрипта", [this](TObject* s) { N24Click(s); });

    N2 = MainMenu1->Add("Отчеты");
    N11 = item(N2, "Информация о свободных ресурсах и статусе", [this](TObject* s) { N11Click(s); });
    TKM2K81 = item(N2, "Печать дневных отчетов TKM2K8", [this](TObject* s) { TKM2K81Click(s); });
    N12 = item(N2, "Печать дневных отчетов", [this](TObject* s) { N12Click(s); });
    N13 = item(N2, "Печать периодического отчета ", [this](TObject* s) { N13Click(s); });
    N14 = item(N2, "Отчет по реализованным товарам", [this](TObject* s) { N14Click(s); });
    N22 = item(N2, "Печать дополнительных дневных отчетов", [this](TObject* s) { N22Click(s); });
    N15 = item(N2, "Копия фискальных чеков по сквозным номерам", [this](TObject* s) { N15Click(s); });

    N17 = MainMenu1->Add("Утилиты");
    N25 = item(N17, "Заголовок чека и рекламный текст", [this](TObject* s) { N25Click(s); });
    N26 = item(N17, "Параметры операторов", [this](TObject* s) { N26Click(s); });
    N36 = item(N17, "Параметры оплаты", [this](TObject* s) { N36Click(s); });
    N27 = item(N17, "Пароли", [this](TObject* s) { N27Click(s); });
    N18 = item(N17, "Загрузка логотипа", [this](TObject* s) { N18Click(s); });
    N40 = item(N17, "Чтение внутреннего ПО", [this](TObject* s) { N40Click(s); });
    N20 = item(N17, "Фискальная память", [this](TObject* s) { N20Click(s); });
    N21 = item(N17, "Дата и время", [this](TObject* s) { N21Click(s); });
    N1 = item(N17, "Техническое обслуживание", [this](TObject* s) { N1Click(s); });
    N3 = item(N17, "Служебные счетчики", [this](TObject* s) { N3Click(s); });
    N41 = item(N17, "Ширина чековой ленты", [this](TObject* s) { N41Click(s); });
    N41->SetVisible(false);

    N28 = MainMenu1->Add("Фискальные параметры");
    N29 = item(N28, "Установить заводской номер", [this](TObject* s) { N29Click(s); });
    N30 = item(N28, "Чтение и программирование", [this](TObject* s) { N30Click(s); });
    N19 = item(N28, "Параметры регистратора", [this](TObject* s) { N19Click(s); });
    N42 = item(N28, "Параметры связи  с сервером эквайера", [this](TObject* s) { N42Click(s); });
    N33 = item(N28, "Параметры сервера удаленного сервиса", [this](TObject* s) { N33Click(s); });
    N38 = item(N28, "Параметры сервера  Ethernet  продаж", [this](TObject* s) { N38Click(s); });
    N34 = item(N28, "Параметры сервера хранения КЛЕФ", [this](TObject* s) { N34Click(s); });
    WiFi1 = item(N28, "Параметры  настройки WiFi", [this](TObject* s) { WiFi1Click(s); });
    N35 = item(N28, "Параметры настройки ТУВЕР", [this](TObject* s) { N35Click(s); });
    N37 = item(N28, "Параметры настройки ДОЛМ", [this](TObject* s) { N37Click(s); });
    N23 = item(N28, "Позиция десятичной точки", [this](TObject* s) { N23Click(s); });
    N32 = item(N28, "Фискализация", [this](TObject* s) { N32Click(s); });
    IDDEV1 = item(N28, "Установить и прочитать ID_DEV", [this](TObject* s) { IDDEV1Click(s); });
    N43 = item(N28, "Состояние модема", [this](TObject* s) { N43Click(s); });
    N44 = item(N28, "Последний сеанс связи с эквайером", [this](TObject* s) { N44Click(s); });

    // Added straight under the menu bar, outside SetDeviceMenusEnabled, so it stays usable without
    // a connection; FormActivate turns it off and on.
    N5 = item(MainMenu1->Items, "О программе...", [this](TObject* s) { N5Click(s); });

    // The device menus wait for a connection attempt.
    SetDeviceMenusEnabled(false);
}

void TForm1::FormCreate(TObject*) {
    // Not above 0, so the registrar is treated as not having reported a width until a reply sets
    // one.
    LineWidthChars = -1;
}

void TForm1::FormActivate(TObject*) {
    Button1->SetEnabled(false);
    Button3->SetEnabled(false);
    N5->SetEnabled(false);
    // The C numeric locale makes the C library read and write numbers with a '.' decimal point,
    // whatever the system locale.
    std::setlocale(LC_NUMERIC, "C");
    Sleep(1000);

    // An unset working directory falls back to the current one. The ini path is handed to the
    // device layer as well.
    if (Form2->WorkingDirectory.isEmpty()) Form2->WorkingDirectory = QDir::currentPath();
    Form2->IniFileName = SettingsFilePath(Form2->WorkingDirectory);
    SetSettingsFileName(Form2->IniFileName);
    const SettingsFileStart start = OpenOrCreateSettingsFile(Form2->IniFileName);
    const QString message = SettingsFileMessage(start, Form2->IniFileName);
    // A newly created file always shows its message and clears the memory. Any other message shows
    // only when it differs from the last one, so an unreadable file on two activations is reported
    // once, and a return to Found is recorded silently.
    if (start.What == SettingsFileStart::Outcome::Created || message != settingsProblemShown_) {
        if (!message.isEmpty()) ShowMessage(message);
        settingsProblemShown_ = start.What == SettingsFileStart::Outcome::Created ? QString() : message;
    }

    const ActivationSettings settings = ReadActivationSettings(Form2->IniFileName);
    Form11->HeadFootDefault = settings.HeadFootPar;
    Form21->TerminalPortName = settings.Terminal;
    // Keeps a long host name that the buffer would cut, when the edit already holds the whole of
    // it.
    Edit1->SetText(AddressAfterActivation(settings.Address, Edit1->Text()));
    // The ID_DEV edit is overwritten only when the file's UseIdDev flag is set; otherwise it keeps
    // what the operator typed.
    if (settings.UseIdDev) Edit2->SetText(settings.IdDev);

    Button1->SetEnabled(true);
    // A task window closed during a waiting handshake activates this window again; the attempt under way
    // keeps the connect button to itself.
    Button3->SetEnabled(!connectAttemptRunning_);
    N5->SetEnabled(true);
}

void TForm1::Button1Click(TObject*) {
    // The settings file holds code page 1251 only: an edit it cannot hold is refused before anything is written.
    for (const auto& [label, edit] : {std::pair{Label1, Edit1}, std::pair{Label2, Edit2}}) {
        // The host edit is checked first, so when both edits fail only the host edit is reported
        // and focused, and nothing is saved.
        if (!FirstCharOutsideCp1251(edit->Text()).isNull()) {
            ShowMessage(UnsavableEditText(label->Caption()));
            edit->setFocus();
            return;
        }
    }
    // Saves, then closes the socket and turns the lamps red with short pauses, then closes the
    // window, which runs FormClose.
    SaveConnectionEdits(Form2->IniFileName, Edit1->Text(), Edit2->Text());
    ClientSocket1.Close();
    Sleep(100);
    Shape1->SetBrushColor(clRed);
    Sleep(100);
    Shape2->SetBrushColor(clRed);
    Sleep(500);
    Close();
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    // Makes the handshake's abort hook stop the wait and tells RunConnectAttempt to leave without
    // touching the window further.
    if (connectAttemptRunning_) closedDuringAttempt_ = true;
    if (!ClientSocket1.Active()) return;
    int error = 0;
    // While the socket is still active, a text is put on the registrar's display and command 88h
    // is sent before the socket is closed. The error code and the reply go unchecked.
    Form2->LastReply = DisplayText(DefaultPassword(), "Локальний доступ!", 2, 0, error);
    SendCommand(0x88, WithDefaultPassword(";20;0;"));
    Sleep(1000);
    ClientSocket1.Close();
}

void TForm1::Button2Click(TObject*) {
    StatusButtonCheck();
}

void TForm1::Button3Click(TObject*) {
    // One attempt at a time: a press that reaches here while a handshake waits is refused.
    if (connectAttemptRunning_) return;
    if (!IsValidIdDev(Edit2->Text())) {
        ShowMessage("Ошибка. Некорректный IDDEV");
        return;
    }
    Button3->SetEnabled(false);
    // Cleared before the attempt so a reboot press from an earlier attempt cannot abort this one
    // at once.
    ConnectAbortRequested = 0;
    AttemptScope running(connectAttemptRunning_, closedDuringAttempt_);
    // Each Restart runs the whole attempt again, settings read and socket reopened included.
    while (RunConnectAttempt() == AttemptEnd::Restart) {
    }
}

TForm1::AttemptEnd TForm1::RunConnectAttempt() {
    Form2->StatusReadFlag = 0;
    // A lamp that is not red means a connection stands, so this press acts as disconnect and no
    // attempt is made.
    if (Shape1->BrushColor() != clRed) {
        Disconnect();
        return AttemptEnd::Finished;
    }

    const ConnectionSettings settings = ReadConnectionSettings(Form2->IniFileName);
    Form2->AccessLevel = settings.AccessLevel;
    Form2->ElJournalText = settings.ElJournal;
    // Reset to the default of ten payment forms before each identification.
    Form34->PaymentFormCount = 10;
    if (settings.Log != 0) {
        LogNameBuffer = settings.LogName;
        // A refused name is reported on every attempt. An open problem is reported only when it
        // changed since the last report, and an empty one just clears the memory.
        if (!SetLogFileName(LogNameBuffer)) {
            ShowMessage(QStringLiteral("Имя файла журнала обмена не принято: \"") + LogNameBuffer +
                        QStringLiteral("\".\nУкажите в fpinit.ini (LogFile, LogName) имя файла без пути."));
        } else if (const QString problem = ExchangeLogProblem(); problem != logProblemShown_) {
            logProblemShown_ = problem;
            if (!problem.isEmpty())
                ShowMessage(QStringLiteral("Журнал обмена \"%1\" открыть не удалось: %2.\nОбмен идёт без журнала.")
                                .arg(QDir::toNativeSeparators(ExchangeLogPath()), problem));
        }
    }
    SetDeviceMenusEnabled(true);
    Button2->SetEnabled(true);

    // Any existing connection is closed first so the socket opens again to the edit's current
    // host.
    try {
        if (ClientSocket1.Active()) ClientSocket1.Close();
        ClientSocket1.Host = Edit1->Text();
        ClientSocket1.Open();
    } catch (const std::exception&) {
        ShowMessage("Невозможно подключиться к IP адресу");
        Button4->SetEnabled(false);
        Button5->SetEnabled(false);
        Button3->SetEnabled(true);
        return AttemptEnd::Finished;
    }

    // The wait lets events through; the reboot button or the window closing ends it.
    HandshakeHooks hooks;
    // Processing events while waiting lets the reboot button and the window's closing set the
    // flags that AbortRequested reads.
    hooks.BeforeWait = [this] { App().ProcessMessages(); };
    hooks.AbortRequested = [this] { return ConnectAbortRequested != 0 || closedDuringAttempt_; };
    const HandshakeResult handshake =
        RunIdDevHandshake(ClientSocket1, IdDevBytes(Edit2->Text()), Timings().HandshakeSeries, hooks);
    // After the window has closed, nothing else of the attempt runs.
    if (closedDuringAttempt_) return AttemptEnd::Finished;
    // An abort caused by the reboot button closes the link and resets the buttons; a handshake
    // that ended without an abort goes on to the answer check.
    if (handshake.Aborted && ConnectAbortRequested != 0) {
        AbortConnection();
        return AttemptEnd::Finished;
    }

    if (!IsReadyAnswer(handshake.Answer)) {
        ShowMessage("РРО с данным ID_DEV не подключен!");
        Button3->SetEnabled(true);
        Button2->SetEnabled(false);
        Button4->SetEnabled(false);
        Button5->SetEnabled(false);
        return AttemptEnd::Finished;
    }

    // A failed check has set the lamps red again, so the restarted attempt passes the lamp test at
    // the top.
    if (!ReadinessCheck()) return AttemptEnd::Restart;
    return IdentifyRegistrar();
}

// The lamps turn yellow first. With the socket unconnected, counts 0, 1 and 2 each give a restart;
// at 3 the check passes even without a connection, and identification goes ahead.
bool TForm1::ReadinessCheck() {
    Sleep(20);
    SetLamps(clYellow);
    Sleep(20);
    if (!ClientSocket1.Connected() && ConnectRetryCount < MaxAutomaticRestarts) {
        SetLamps(clRed);
        ++ConnectRetryCount;
        return false;
    }
    return true;
}

// Brings the window back to its unconnected state: socket closed, device menus off, lamps red, the
// status bar empty, connect enabled.
void TForm1::Disconnect() {
    ClientSocket1.Close();
    SetDeviceMenusEnabled(false);
    SetLamps(clRed);
    Button3->SetCaption("Подключить");
    Button2->SetEnabled(false);
    StatusBar1->SetSimpleText(QString());
    Button3->SetEnabled(true);
}

void TForm1::AbortConnection() {
    ClientSocket1.Close();
    Sleep(100);
    Shape1->SetBrushColor(clRed);
    Sleep(100);
    Shape2->SetBrushColor(clRed);
    Sleep(500);
    ShowMessage("Соединение разорвано по требованию оператора!");
    Button5->SetEnabled(false);
    Button4->SetEnabled(false);
    Button3->SetEnabled(true);
    // Cleared so the next attempt does not abort at once.
    ConnectAbortRequested = 0;
}

// Closes the socket and resets the lamps and the connect caption; the device menus and the status
// button are left as they were.
void TForm1::Button4Click(TObject*) {
    Sleep(500);
    Shape1->SetBrushColor(clRed);
    Sleep(500);
    Shape2->SetBrushColor(clRed);
    Sleep(500);
    Button3->SetCaption("Подключить");
    ShowMessage("Соединение разрывается");
    ClientSocket1.Close();
    Button4->SetEnabled(false);
    Button5->SetEnabled(false);
}

void TForm1::Button5Click(TObject*) {
    // Set before anything else, so a handshake that is waiting sees the abort at its next check.
    ConnectAbortRequested = 1;
    // While the handshake holds the link, or without a connected socket, the exchange refuses the command
    // without sending it; the message must not then claim the printer is rebooting.
    const bool rebootGoesOut = !LinkReserved() && ClientSocket1.Active() && ClientSocket1.Connected();
    SendCommand(0xF3, WithDefaultPassword(";"));
    Sleep(1000);
    ClientSocket1.Close();
    SetLamps(clRed);
    Button3->SetCaption("Подключить");
    ShowMessage(rebootGoesOut ? QStringLiteral("Соединение разрывается, принтер перезагружается.")
                              : QStringLiteral("Соединение разрывается. Команда перезагрузки не отправлена "
                                               "регистратору."));
    Button4->SetEnabled(false);
    Button5->SetEnabled(false);
}

// Shape2 shows the socket's progress: yellow while looking up, green while connecting, lime once
// connected. Repaint makes each colour appear despite the sleeps that block the event loop.
void TForm1::ClientSocket1Lookup(TClientSocket*) {
    Shape2->SetBrushColor(clYellow);
    Sleep(300);
    Repaint();
}

void TForm1::ClientSocket1Connecting(TClientSocket*) {
    Shape2->SetBrushColor(clGreen);
    Button4->SetEnabled(true);
    Button5->SetEnabled(true);
    Sleep(300);
    Repaint();
}

void TForm1::ClientSocket1Connect(TClientSocket*) {
    Shape2->SetBrushColor(clLime);
    Button4->SetEnabled(true);
    Button5->SetEnabled(true);
    Sleep(300);
    Repaint();
}

void TForm1::ClientSocket1Disconnect(TClientSocket* Socket) {
    // Closes the socket when it is still active after the peer ended the connection.
    if (Socket->Active()) Socket->Close();
}

void TForm1::ClientSocket1Error(TClientSocket*, int& ErrorCode) {
    ErrorCode = 0;
}

void TForm1::SetLamps(TColor color) {
    Shape1->SetBrushColor(color);
    Shape2->SetBrushColor(color);
}

void TForm1::SetDeviceMenusEnabled(bool enabled) {
    // N24 is a child of N4 and is switched with it; the about item and the connection buttons are
    // not touched here.
    for (TMenuItem* menu : {N6, N2, N4, N17, N28, N24})
        menu->SetEnabled(enabled);
}

// Each of these menu handlers opens its task window modally and returns when that window closes.
void TForm1::N7Click(TObject*) {
    Form20->ShowModal();
}
void TForm1::N8Click(TObject*) {
    Form21->ShowModal();
}
void TForm1::N9Click(TObject*) {
    Form8->ShowModal();
}
void TForm1::N10Click(TObject*) {
    Form9->ShowModal();
}
void TForm1::N16Click(TObject*) {
    Form35->ShowModal();
}

void TForm1::N31Click(TObject*) {
    // TitleBuffer carries the caption to DoIt1, which shows it on the command-test window.
    TitleBuffer = QStringLiteral("Тест команд");
    DoIt1();
}

void TForm1::DoIt1() {
    Form14->SetCaption(TitleBuffer);
    Form14->StatusBar1->SetPanelText(0, QStringLiteral("   Тест команд:  "));
    Form14->ShowModal();
}

void TForm1::N24Click(TObject*) {
    Form28->ShowModal();
}
void TForm1::N11Click(TObject*) {
    Form10->ShowModal();
}
void TForm1::TKM2K81Click(TObject*) {
    Form48->ShowModal();
}
void TForm1::N12Click(TObject*) {
    Form23->ShowModal();
}
void TForm1::N13Click(TObject*) {
    Form25->ShowModal();
}
void TForm1::N14Click(TObject*) {
    Form24->ShowModal();
}
void TForm1::N22Click(TObject*) {
    Form31->ShowModal();
}
void TForm1::N15Click(TObject*) {
    Form41->ShowModal();
}
void TForm1::N25Click(TObject*) {
    Form11->ShowModal();
}
void TForm1::N26Click(TObject*) {
    Form12->ShowModal();
}
void TForm1::N36Click(TObject*) {
    Form34->ShowModal();
}
void TForm1::N27Click(TObject*) {
    Form13->ShowModal();
}
void TForm1::N18Click(TObject*) {
    Form6->ShowModal();
}
void TForm1::N40Click(TObject*) {
    Form45->ShowModal();
}
void TForm1::N20Click(TObject*) {
    Form7->ShowModal();
}
void TForm1::N21Click(TObject*) {
    Form27->ShowModal();
}
void TForm1::N1Click(TObject*) {
    Form38->ShowModal();
}
void TForm1::N3Click(TObject*) {
    Form39->ShowModal();
}
void TForm1::N41Click(TObject*) {
    Form47->ShowModal();
}
void TForm1::N29Click(TObject*) {
    Form15->ShowModal();
}
void TForm1::N30Click(TObject*) {
    Form37->ShowModal();
}
void TForm1::N19Click(TObject*) {
    Form26->ShowModal();
}
void TForm1::N42Click(TObject*) {
    Form49->ShowModal();
}
void TForm1::N33Click(TObject*) {
    Form42->ShowModal();
}
void TForm1::N38Click(TObject*) {
    Form65->ShowModal();
}
void TForm1::N34Click(TObject*) {
    Form54->ShowModal();
}
void TForm1::WiFi1Click(TObject*) {
    Form55->ShowModal();
}
void TForm1::N35Click(TObject*) {
    Form56->ShowModal();
}
void TForm1::N37Click(TObject*) {
    Form57->ShowModal();
}
void TForm1::N23Click(TObject*) {
    Form32->ShowModal();
}
void TForm1::N32Click(TObject*) {
    Form19->ShowModal();
}
void TForm1::IDDEV1Click(TObject*) {
    Form50->ShowModal();
}

void TForm1::N43Click(TObject*) {
    // Models whose name holds "4Q72" or "KSM-20" get the window with the model name appended to
    // its caption. The caption is then set back to a fixed prefix, so repeated openings do not
    // stack names.
    if (DeviceModelName.contains(QStringLiteral("4Q72")) || DeviceModelName.contains(QStringLiteral("KSM-20"))) {
        Form44->SetCaption(Form44->Caption() + DeviceModelName);
        Form44->ShowModal();
        Form44->SetCaption(QStringLiteral("Состояние модема для "));
    } else {
        Form51->ShowModal();
    }
}

void TForm1::N44Click(TObject*) {
    Form53->ShowModal();
}
void TForm1::N5Click(TObject*) {
    Form3->ShowModal();
}
