/*
 * Drives the WiFi window. GetWiFiParams reads the network name, authorisation mode, cipher and key
 * into the edits and combo boxes. SetWiFiParams sends the command line that WiFiCommandLine builds
 * from them into Edit3, and GetWiFiLinkState asks whether the registrar is linked to its router.
 * Every command goes through SendWiFiCommand, which disables the command buttons while it runs and
 * hands back the reply only on success; on that path the caller must enable the buttons again
 * itself.
 */
#include "network/Unit55.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/SchedulerTexts.h"
#include "network/ServerWindowSteps.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm55* Form55 = nullptr;

namespace {

constexpr int SetWiFiParams = 0xBA;
constexpr int GetWiFiParams = 0xBB;
constexpr int GetWiFiLinkState = 0xBC;

const QString Success = QStringLiteral("Успешно!");
const QString SettingsFailure = QStringLiteral("Ошибка команды настройки WiFi");

}  // namespace

TForm55::TForm55(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool);
    Edit5->SetText(DefaultPassword());
    Label8->SetCaption(QStringLiteral("  "));  // a form file cannot keep a text of blanks only
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    // Called last, so the combo boxes hold a choice before the first command line is built.
    FormCreate();
}

void TForm55::FormCreate() {
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    RebuildCommandLine();
}

void TForm55::RebuildCommandLine() {
    Edit3->SetText(WiFiCommandLine(Edit1->Text(), ComboBox1->ItemIndex(), ComboBox2->ItemIndex(), Edit2->Text()));
}

// Covers the three command buttons only; Button1, which closes the window, stays usable.
void TForm55::EnableButtons(bool enabled) {
    for (TButton* button : {Button2, Button3, Button4})
        button->setEnabled(enabled);
}

// Checks in order: no reply, then the checksum flag, then the reply record, showing one message
// for the first that fails. The error code reaches Edit4 only for a record judged failed. On
// failure the buttons are enabled again and nullptr is returned; on success they stay disabled for
// the caller.
const DeviceReply* TForm55::SendWiFiCommand(int code, const QString& fields, const QString& failureTitle) {
    EnableButtons(false);
    Label8->SetCaption(QString());
    const DeviceReply* reply = SendServerCommand(code, Edit5->Text(), fields);
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды. Таймаут"));
    } else if ((reply->StatusFlags & ChecksumMismatch) != 0) {
        ShowMessage(QStringLiteral("Неверная контрольная сумма"));
    } else if (QString text; !JudgeReplyRecord(reply, text)) {
        Edit4->SetText(ErrorCodeOf(reply));
        ShowMessage(FailureMessage(failureTitle, text));
    } else {
        return reply;
    }
    EnableButtons(true);
    Label8->SetCaption(QString());
    return nullptr;
}

void TForm55::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль команды"), Edit5->Text()}})) return;
    const DeviceReply* reply = SendWiFiCommand(GetWiFiParams, QString(), SettingsFailure);
    if (reply == nullptr) return;
    // A reply without the name, mode and cipher would blank what the screen shows: it is taken as bad data. An
    // empty key as the last field cannot be told from a missing one, so the key may be left out.
    if (reply->FieldCount < 3) {
        EnableButtons(true);
        ShowMessage(QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено."));
        return;
    }
    // A successful read shows "0000" as the error code rather than copying it from the reply.
    Edit4->SetText(QStringLiteral("0000"));
    Edit1->SetText(FieldText(reply, 0));
    // The mode and cipher arrive as numbers that become item indexes of the two combo boxes.
    ComboBox1->SetItemIndex(LeadingDecimal(FieldText(reply, 1)));
    ComboBox2->SetItemIndex(LeadingDecimal(FieldText(reply, 2)));
    Edit2->SetText(FieldText(reply, 3));
    // Rebuilt so Edit3 matches the values just read.
    RebuildCommandLine();
    EnableButtons(true);
    Label8->SetCaption(QString());
    ShowMessage(Success);
}

void TForm55::Button3Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль команды"), Edit5->Text()},
                           {QStringLiteral("Наименование сети WiFi (SSID)"), Edit1->Text()},
                           {QStringLiteral("Пароль"), Edit2->Text()}}))
        return;
    // Rebuilt first, so the sent line reflects the current edits and combo boxes.
    RebuildCommandLine();
    // Checks that the password, a ';' and the whole command line fit together as the text of one
    // command.
    if (!CheckTypedTexts({{QStringLiteral("Командная строка"), Edit5->Text() + u';' + Edit3->Text()}})) return;
    if (SendWiFiCommand(SetWiFiParams, Edit3->Text(), SettingsFailure) == nullptr) return;
    Edit4->SetText(QStringLiteral("0000"));
    EnableButtons(true);
    ShowMessage(Success);
    Label8->SetCaption(QString());
}

void TForm55::Button4Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль команды"), Edit5->Text()}})) return;
    const DeviceReply* reply =
        SendWiFiCommand(GetWiFiLinkState, QString(), QStringLiteral("Ошибка команды связи с роутером"));
    if (reply == nullptr) return;
    // Field 0 is the link description: empty means no connection, otherwise it follows the
    // connected caption.
    const QString link = FieldText(reply, 0);
    Label8->SetCaption(link.isEmpty() ? QStringLiteral("Нет соединения")
                                      : QStringLiteral("Соединение установлено: ") + link);
    EnableButtons(true);
}

void TForm55::Button1Click(TObject*) {
    Close();
}
