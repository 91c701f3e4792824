/*
 * Shows and sets the remote-service server settings. On the first activation and on Button1,
 * ReadSettings reads the DNS slot (BFh) and then the D1h network reply into the edits. Button2
 * sets the DNS name and then sends the D0h address and port. Button4 and Button5 load and save a
 * TX2 file whose line order is Tx2Layout. activationReadTried_ and activationReadDone_ limit the
 * automatic read to one attempt per showing, until one attempt succeeds.
 */
#include "network/Unit42.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/ServerLink.h"
#include "network/ServerSettingsFile.h"
#include "network/ServerWindowSteps.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"

TForm42* Form42 = nullptr;

namespace {

// D0h writes the address and port; D1h reads the DHCP flag, four addresses and three numbers.
constexpr int SetRemoteServiceServer = 0xD0;
constexpr int GetRemoteServiceNetwork = 0xD1;

const QString Success = QStringLiteral("Успешно!");
const QString BadData = QStringLiteral("Информация переданная регистратором не верна. Чтение данных остановлено.");

const QString PasswordControl = QStringLiteral("Пароль");
const QString DnsNameControl = QStringLiteral("DNS для сервера удаленного доступа");

using ServerSettingsFile::Line;
// Five lines are read: the DHCP box, address, port, DNS name and use-name box.
const std::vector<Line> Tx2Layout = {Line::FirstCheckBox, Line::Value, Line::Value, Line::DnsName, Line::LastCheckBox};
// A file may lack the last line, the use-name box.
constexpr int Tx2RequiredLines = 4;

}  // namespace

TForm42::TForm42(TApplication& app) : TForm(app), OpenDialog1(this), SaveDialog1(this) {
    setupUi(this);
    Edit6->SetText(DefaultPassword());
    OpenDialog1.Title = QStringLiteral("Чтение параметров сервера удаленного сервиса из файла");
    SaveDialog1.Title = QStringLiteral("Запись параметров сервера удаленного сервиса в файл");
    // Both dialogs get the same default extension and filter.
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(&OpenDialog1), static_cast<TOpenDialog*>(&SaveDialog1)}) {
        dialog->DefaultExt = QStringLiteral("TX2");
        dialog->Filter = QStringLiteral("Text files (*.tx2)|*.TX2|All files (*.*)|*.*");
    }
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm42::FormShow(TObject*) {
    // Each new showing allows one more automatic attempt.
    activationReadTried_ = false;
}

void TForm42::FormActivate(TObject*) {
    // After a failed attempt, further activations in the same showing skip the read; after a
    // success none is made again, since only the attempt flag is reset.
    if (activationReadDone_ || activationReadTried_) return;
    activationReadTried_ = true;
    // Cleared here so that they are empty even when the password check stops the read before any
    // command.
    Edit10->Clear();
    CheckBox2->SetChecked(false);
    // The last field is false: without a reply the network edits keep their values.
    activationReadDone_ =
        ReadSettings({QStringLiteral("Ошибка выполнения команды. Таймаут."), QStringLiteral("Команда работы c DNS "),
                      QStringLiteral("Ошибка выполнения команды. Таймаут."),
                      QStringLiteral("Проверка состояния удаленного доступа "), false});
}

void TForm42::Button1Click(TObject*) {
    // Passes true, so the network edits are emptied even on a time-out; the success message
    // appears only when every field was read.
    if (ReadSettings({QStringLiteral("Ошибка выполнения команды. Таймаут"), QStringLiteral("Команда доступа к DNS "),
                      QStringLiteral("Ошибка выпролнения команды. Таймаут."),
                      QStringLiteral("Проверка состояния прямого доступа "), true}))
        ShowMessage(Success);
}

bool TForm42::ReadSettings(const ReadTexts& texts) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password}})) return false;

    // The DNS outcome does not stop the network read; its failure is shown and the read goes on.
    ReadDnsSettings(ServerSlot::RemoteService, password, Edit10, CheckBox2, {texts.DnsTimeout, texts.DnsFailureTitle});

    // D1h has no fields of its own, so the text is the password and ";".
    const DeviceReply* reply = SendServerCommand(GetRemoteServiceNetwork, password, QString());
    TEdit* const addresses[] = {Edit1, Edit2, Edit3, Edit4};
    TEdit* const numbers[] = {Edit5, Edit7, Edit8};
    const auto emptyNetworkEdits = [&] {
        for (TEdit* edit : addresses)
            edit->Clear();
        for (TEdit* edit : numbers)
            edit->Clear();
    };
    // Clears before the time-out check, so only the manual read blanks the edits when no reply
    // came.
    if (texts.EmptyWithoutReply) emptyNetworkEdits();
    if (IsNoReply(reply)) {
        ShowMessage(texts.NetworkTimeout);
        return false;
    }
    // The error code goes out first, then the edits are emptied before the reply is judged.
    Edit9->SetText(ErrorCodeOf(reply));
    emptyNetworkEdits();
    if (ReportFailure(reply, texts.NetworkFailureTitle)) return false;

    if (reply->FieldCount < 1) {
        ShowMessage(BadData);
        return false;
    }
    // Any field-0 text other than exactly "0" checks the box.
    CheckBox1->SetChecked(FieldText(reply, 0) != u"0");
    // Fields 1-4 go to Edit1-Edit4 and fields 5-7 to Edit5, Edit7 and Edit8; the first bad field
    // stops the read and leaves the later edits empty.
    for (int i = 0; i < 4; ++i) {
        const std::optional<QString> address = HexIPv4::Decode(FieldText(reply, 1 + i));
        if (!address) {
            ShowMessage(BadData);
            return false;
        }
        addresses[i]->SetText(*address);
    }
    for (int i = 0; i < 3; ++i) {
        const std::optional<QString> number = Hex16LowFirst::Decode(FieldText(reply, 5 + i));
        if (!number) {
            ShowMessage(BadData);
            return false;
        }
        numbers[i]->SetText(*number);
    }
    return true;
}

void TForm42::Button2Click(TObject*) {
    const QString password = Edit6->Text();
    // The DNS name is checked as well, since it is sent first.
    if (!CheckTypedFields({{PasswordControl, password}, {DnsNameControl, Edit10->Text()}})) return;

    // Checked before any command goes out, so nothing is sent when the DNS text would not fit.
    if (!DnsSettingsFit(ServerSlot::RemoteService, password, Edit10, CheckBox2, DnsNameControl)) return;
    const DeviceReply* dns = SetDnsSettings(
        ServerSlot::RemoteService, password, Edit10, CheckBox2,
        {QStringLiteral("Ошибка выполнения команды. Таймаут."), QStringLiteral("Команда установки DNS ")});
    // The run goes on to D0h whatever the DNS reply was.
    if (!IsNoReply(dns)) Edit9->SetText(ErrorCodeOf(dns));

    // Encoding happens after the DNS command, so a bad address or port stops the run with the DNS
    // change already sent.
    const std::optional<QString> address = HexIPv4::Encode(Edit4->Text());
    if (!address) {
        ShowMessage(QStringLiteral("Некорректный IP-адрес. Ошибка!"));
        return;
    }
    const std::optional<QString> port = Hex16LowFirst::Encode(Edit5->Text());
    if (!port) {
        ShowMessage(QStringLiteral("Некорректный номер порта. Ошибка!"));
        return;
    }

    const DeviceReply* reply = SendServerCommand(SetRemoteServiceServer, password, *address + *port + u';');
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды установки параметров удаленного сервиса. Таймаут"));
        return;
    }
    Edit9->SetText(ErrorCodeOf(reply));
    // ReportFailure shows the failure itself; the success message appears only when it found none.
    if (!ReportFailure(reply, QStringLiteral("Ошибка выполнения команды установки параметров удаленного сервиса")))
        ShowMessage(Success);
}

void TForm42::Button4Click(TObject*) {
    const std::optional<QStringList> lines = LoadServerSettings(OpenDialog1, Tx2Layout, Tx2RequiredLines);
    if (!lines) return;
    CheckBox1->SetChecked(ServerSettingsFile::FirstCheckBoxChecked(lines->at(0)));
    Edit4->SetText(lines->at(1));
    Edit5->SetText(lines->at(2));
    Edit10->SetText(lines->at(3));
    // Without the fifth line the use-name box keeps its state.
    if (lines->size() > 4) CheckBox2->SetChecked(ServerSettingsFile::LastCheckBoxChecked(lines->at(4)));
}

void TForm42::Button5Click(TObject*) {
    // The values are in Tx2Layout's order, so Button4 reads them back into the same controls; the
    // boxes are written as "1" or "0".
    SaveServerSettings(
        SaveDialog1,
        {{QStringLiteral("DHCP включен"), ServerSettingsFile::CheckBoxLine(CheckBox1->Checked())},
         {QStringLiteral("Адрес сервера для удаленного доступа"), Edit4->Text()},
         {QStringLiteral("Порт назначения для удаленного доступа"), Edit5->Text()},
         {DnsNameControl, Edit10->Text()},
         {QStringLiteral("Использовать доменное имя"), ServerSettingsFile::CheckBoxLine(CheckBox2->Checked())}});
}

void TForm42::Button3Click(TObject*) {
    Close();
}
