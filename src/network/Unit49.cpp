/*
 * Drives the acquirer-server window. It reads the registrar's network settings with
 * GetAcquirerNetwork and shows them decoded, and it encodes the edited values and writes them back
 * with SetAcquirerNetwork. It prints the settings as a report inside a non-fiscal receipt, and
 * moves the same ten values to and from .TX1 text files. Before each network read or write, the
 * DNS name and its use-name box go through the shared DNS steps for the acquirer slot. Device
 * replies are judged by IsNoReply, then by JudgeReplyRecord or ReportFailure, with the registrar's
 * error code copied into Edit10.
 */
#include "network/Unit49.h"

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/ServerLink.h"
#include "network/ServerSettingsFile.h"
#include "network/ServerWindowSteps.h"
#include "sales/ReportKinds.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"

TForm49* Form49 = nullptr;

namespace {

constexpr int GetAcquirerNetwork = 0xFA;
constexpr int SetAcquirerNetwork = 0xFB;

const QString Success = QStringLiteral("Успешно!");
const QString BadData = QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.");
const QString BadAddress = QStringLiteral("Некорректный IP-адрес. Ошибка!");

const QString PasswordControl = QStringLiteral("Пароль");
const QString DnsNameControl = QStringLiteral("DNS имя эквайера");

using ServerSettingsFile::Line;
// Line order of a .TX1 file, shared by load and save: the DHCP box, four addresses, the port, the
// two periods, then the DNS name and the use-name box. Button5Click writes its ten lines in
// exactly this order.
const std::vector<Line> Tx1Layout = {Line::FirstCheckBox, Line::Value, Line::Value, Line::Value,   Line::Value,
                                     Line::Value,         Line::Value, Line::Value, Line::DnsName, Line::LastCheckBox};
// The DNS-name line and the use-name line may be missing.
constexpr int Tx1RequiredLines = 8;

const QString Tx1Filter = QStringLiteral("Text files (*.tx1)|*.TX1|All files (*.*)|*.*");

}  // namespace

TForm49::TForm49(TApplication& app) : TForm(app), OpenDialog1(this), SaveDialog1(this) {
    setupUi(this);
    Edit6->SetText(DefaultPassword());
    OpenDialog1.Title = QStringLiteral("Чтение параметров связи с сервером эквайера из файла");
    SaveDialog1.Title = QStringLiteral("Запись параметров связи с сервером эквайера в файл");
    // Both dialogs get the same extension and filter; the save dialog is handled through a
    // TOpenDialog pointer, which the static_cast allows only because TSaveDialog derives from
    // TOpenDialog.
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(&OpenDialog1), static_cast<TOpenDialog*>(&SaveDialog1)}) {
        dialog->DefaultExt = QStringLiteral("TX1");
        dialog->Filter = Tx1Filter;
    }
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm49::FormActivate(TObject*) {
    if (defaultsDone_) return;
    CheckBox1->SetChecked(false);
    Edit1->SetText(QStringLiteral("0.0.0.0"));
    Edit2->Clear();
    Edit3->Clear();
    Edit4->Clear();
    Edit5->Clear();
    defaultsDone_ = true;
}

void TForm49::Button1Click(TObject*) {
    // Set before anything is sent, so a later activation never resets the edits, whether this read
    // succeeds or not.
    defaultsDone_ = true;
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password}})) return;

    // The DNS read runs first and its outcome is not checked; the network read below goes ahead
    // either way.
    ReadDnsSettings(ServerSlot::Acquirer, password, Edit9, CheckBox2,
                    {QStringLiteral("Команда чтения DNS. TimeOut!"), QStringLiteral("Команда чтения  DNS ")});

    const DeviceReply* reply = SendServerCommand(GetAcquirerNetwork, password, QString());
    // Indexes 0 to 3 take the four decoded addresses, and 4 to 6 take the port and the two
    // periods. Every edit is emptied before the reply is judged, so a timeout or bad field leaves
    // blanks or a partial set rather than stale values.
    TEdit* const network[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8};
    for (TEdit* edit : network)
        edit->Clear();
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка чтения настроек сети. TimeOut!"));
        return;
    }
    // The registrar sends these fields whatever its error code says, so only their form is judged.
    Edit10->SetText(ErrorCodeOf(reply));
    if (reply->FieldCount < 1) {
        ShowMessage(BadData);
        return;
    }
    // Field 0 is the DHCP flag: any text other than "0", an empty one included, ticks the box.
    CheckBox1->SetChecked(FieldText(reply, 0) != u"0");
    for (int i = 0; i < 4; ++i) {
        // Reply fields 1 to 4 hold the addresses; the first one that does not decode stops the
        // read, leaving the edits before it filled.
        const std::optional<QString> address = HexIPv4::Decode(FieldText(reply, 1 + i));
        if (!address) {
            ShowMessage(BadData);
            return;
        }
        network[i]->SetText(*address);
    }
    for (int i = 0; i < 3; ++i) {
        // Fields 5 to 7 map to network[4] to network[6], so field 6, for instance, lands in Edit7.
        const std::optional<QString> number = Hex16LowFirst::Decode(FieldText(reply, 5 + i));
        if (!number) {
            ShowMessage(BadData);
            return;
        }
        network[4 + i]->SetText(*number);
    }
    ShowMessage(Success);
}

// Writes in stages: the password and DNS name are checked and the DNS settings sent, each network
// value is then encoded, and only then does SetAcquirerNetwork go out. The DNS command is already
// sent when a bad address or number is found, so such a refusal stops only the network command.
void TForm49::Button2Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password}, {DnsNameControl, Edit9->Text()}})) return;

    if (!DnsSettingsFit(ServerSlot::Acquirer, password, Edit9, CheckBox2, DnsNameControl)) return;
    const DeviceReply* dns = SetDnsSettings(
        ServerSlot::Acquirer, password, Edit9, CheckBox2,
        {QStringLiteral("Ошибка выполнения команды. Timeout!"), QStringLiteral("Команда установки DNS ")});
    // A missing reply brings no code of its own: the field keeps the last one that came.
    if (QString text; !IsNoReply(dns) && !JudgeReplyRecord(dns, text)) Edit10->SetText(ErrorCodeOf(dns));

    // The fields start with the DHCP flag, "1;" or "0;". The four encoded addresses follow,
    // appended as HexIPv4::Encode returns them, and then each 16-bit value with its own ';' after
    // it.
    QString fields = CheckBox1->Checked() ? QStringLiteral("1;") : QStringLiteral("0;");
    for (const TEdit* edit : {Edit1, Edit2, Edit3, Edit4}) {
        const std::optional<QString> address = HexIPv4::Encode(edit->Text());
        if (!address) {
            ShowMessage(BadAddress);
            return;
        }
        fields += *address;
    }
    // Each value carries its own refusal text, so the message names the parameter that failed to
    // encode.
    const std::pair<const TEdit*, QString> numbers[] = {
        {Edit5, QStringLiteral("Некорректный номер порта. Ошибка!")},
        {Edit7, QStringLiteral("Некорректная величина параметра Периодичность связи. Ошибка!")},
        {Edit8, QStringLiteral("Некорректная величина параметра Повторной попытки. Ошибка!")},
    };
    for (const auto& [edit, refusal] : numbers) {
        const std::optional<QString> number = Hex16LowFirst::Encode(edit->Text());
        if (!number) {
            ShowMessage(refusal);
            return;
        }
        fields += *number + u';';
    }

    const DeviceReply* reply = SendServerCommand(SetAcquirerNetwork, password, fields);
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка команды настройки сети. Таймаут!"));
        return;
    }
    // A failure ends the click before the error code is copied into Edit10.
    if (ReportFailure(reply, QStringLiteral("Ошибка команды настройки сети"))) return;
    Edit10->SetText(ErrorCodeOf(reply));
    ShowMessage(Success);
}

// Prints the network settings in three commands that must keep this order: open a non-fiscal
// receipt, send the report request with reportFields, then close the receipt. Each step stops the
// click on a timeout or a judged failure, copying the error code into Edit10 when the registrar
// answered.
void TForm49::Button6Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password}})) return;
    // The report's text, the longest of the run, must fit before 60h opens the document.
    const QString reportFields = QString::number(AdditionalReportNetworkSettings) + QStringLiteral(";;;");
    // The check gets the password followed by the report fields less their last ';': for a report
    // kind N the sent fields are "N;;;" and the checked text is "password;N;;".
    if (!CheckParameterText(PasswordControl, {password + u';' + reportFields.chopped(1)})) return;
    const QString timeout = QStringLiteral("Ошибка выполнения команды. Таймаут!");

    int error = 0;
    DeviceReply* reply = OpenNonFiscalReceipt(password, error);
    // The open and close replies are kept in Form2->LastReply; the report reply in between is not.
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(timeout);
        return;
    }
    QString text;
    if (!JudgeReplyRecord(reply, text)) {
        Edit10->SetText(ErrorCodeOf(reply));
        ShowMessage(text);
        return;
    }

    reply = SendServerCommand(0xA6, password, reportFields);
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка печати дополнительных отчетов. Таймаут!"));
        return;
    }
    if (!JudgeReplyRecord(reply, text)) {
        Edit10->SetText(ErrorCodeOf(reply));
        ShowMessage(FailureMessage(QStringLiteral("Ошибка печати дополнительных отчетов"), text));
        return;
    }

    reply = CloseNonFiscalReceipt(password, error);
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(timeout);
        return;
    }
    if (!JudgeReplyRecord(reply, text)) {
        Edit10->SetText(ErrorCodeOf(reply));
        ShowMessage(text);
        return;
    }
    ShowMessage(Success);
}

void TForm49::Button4Click(TObject*) {
    const std::optional<QStringList> lines = LoadServerSettings(OpenDialog1, Tx1Layout, Tx1RequiredLines);
    if (!lines) return;
    CheckBox1->SetChecked(ServerSettingsFile::FirstCheckBoxChecked(lines->at(0)));
    TEdit* const values[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8, Edit9};
    for (int i = 0; i < 8 && i + 1 < lines->size(); ++i)
        values[i]->SetText(lines->at(i + 1));
    if (lines->size() > 9) CheckBox2->SetChecked(ServerSettingsFile::LastCheckBoxChecked(lines->at(9)));
}

void TForm49::Button5Click(TObject*) {
    // Saves ten caption and value pairs in Tx1Layout order, with the checkboxes turned into lines
    // by CheckBoxLine, so Button4Click can read the file back line by line.
    SaveServerSettings(
        SaveDialog1,
        {{QStringLiteral("DHCP включен"), ServerSettingsFile::CheckBoxLine(CheckBox1->Checked())},
         {QStringLiteral("Статический IP адрес"), Edit1->Text()},
         {QStringLiteral("Маска подсети"), Edit2->Text()},
         {QStringLiteral("Адрес шлюза"), Edit3->Text()},
         {QStringLiteral("Адрес эквайера"), Edit4->Text()},
         {QStringLiteral("Порт эквайера"), Edit5->Text()},
         {QStringLiteral("Периодичность связи (мин.)"), Edit7->Text()},
         {QStringLiteral("Период повтора при неудачной попытке связи  (сек.)"), Edit8->Text()},
         {DnsNameControl, Edit9->Text()},
         {QStringLiteral("Использовать доменное имя"), ServerSettingsFile::CheckBoxLine(CheckBox2->Checked())}});
}

void TForm49::Button3Click(TObject*) {
    Close();
}
