/*
 * Implements the Ethernet sales server window, which works on the server slot named by
 * ServerSlot::EthernetSales. Reading fills the DNS name and its check box first, then the address,
 * port, period and error code. Setting checks the typed fields and DNS fit, sends the DNS settings
 * and then the server parameters. Edit9 shows the error code of the last command that got a reply.
 * Loading and saving use .TX2 text files whose line order is fixed by Tx2Layout, so a file written
 * by Button5 can be read back by Button4.
 */
#include "network/Unit65.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/ServerLink.h"
#include "network/ServerSettingsFile.h"
#include "network/ServerWindowSteps.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"

TForm65* Form65 = nullptr;

namespace {

const QString Timeout = QStringLiteral("Ошибка выполнения команды. Таймаут");
// The slot number as decimal text, the form that ReadServerParams and ServerParamsFields take.
const QString SalesSlot = QString::number(static_cast<int>(ServerSlot::EthernetSales));
const QString PasswordControl = QStringLiteral("Пароль");
const QString DnsNameControl = QStringLiteral("DNS имя сервера удаленного сервиса");

using ServerSettingsFile::Line;
// Four lines: address, port, DNS name and the check box state.
const std::vector<Line> Tx2Layout = {Line::Value, Line::Value, Line::DnsName, Line::LastCheckBox};
// The first three lines of a file are required and the check box line may be absent, which is why
// Button4 tests the size before reading index 3.
constexpr int Tx2RequiredLines = 3;

}  // namespace

TForm65::TForm65(TApplication& app) : TForm(app), OpenDialog1(this), SaveDialog1(this) {
    setupUi(this);
    Edit6->SetText(DefaultPassword());
    OpenDialog1.Title = QStringLiteral("Чтение параметров сервера удаленного доступа из файла");
    SaveDialog1.Title = QStringLiteral("Запись параметров сервера удаленного доступа в файл");
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(&OpenDialog1), static_cast<TOpenDialog*>(&SaveDialog1)}) {
        dialog->DefaultExt = QStringLiteral("TX2");
        dialog->Filter = QStringLiteral("Text files (*.tx2)|*.TX2|All files (*.*)|*.*");
    }
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm65::Button1Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password}})) return;
    // The outcome of the DNS read is not checked, so the parameter read below runs either way.
    ReadDnsSettings(ServerSlot::EthernetSales, password, Edit10, CheckBox2,
                    {Timeout, QStringLiteral("Команда чтения DNS ")});
    // Success is shown only when every step of the parameter read passed, and failures report
    // their own messages.
    if (ReadServerParams(
            password, SalesSlot,
            {Edit4, Edit5, Edit7, Edit9, Timeout, QStringLiteral("Проверка состояния сервера Ethernet продаж"),
             QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.")}))
        ShowMessage(QStringLiteral("Успешно!"));
}

void TForm65::Button2Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password},
                           {DnsNameControl, Edit10->Text()},
                           {QStringLiteral("Периодичность связи (мин.)"), Edit7->Text()}}))
        return;
    // A DNS name or check box state that does not fit stops the action before any command is sent.
    if (!DnsSettingsFit(ServerSlot::EthernetSales, password, Edit10, CheckBox2, DnsNameControl)) return;
    const DeviceReply* dns = SetDnsSettings(ServerSlot::EthernetSales, password, Edit10, CheckBox2,
                                            {Timeout, QStringLiteral("Команда установки DNS ")});
    if (!IsNoReply(dns)) Edit9->SetText(ErrorCodeOf(dns));

    // The period goes back as the last read showed it: this window does not edit it.
    const std::optional<QString> fields = ServerParamsFields(SalesSlot, Edit4->Text(), Edit5->Text(), Edit7->Text(),
                                                             QStringLiteral("Некорректный IP-адрес. Ошибка!"));
    // nullopt means the address or another field was refused, and the message passed in has
    // already been shown.
    if (!fields) return;
    const DeviceReply* reply = SendServerCommand(SetServerParams, password, *fields);
    if (IsNoReply(reply)) {
        ShowMessage(Timeout);
        return;
    }
    Edit9->SetText(ErrorCodeOf(reply));
    if (!ReportFailure(reply, QStringLiteral("Ошибка выполнения команды установки параметров сервера")))
        ShowMessage(QStringLiteral("Успешно!"));
}

void TForm65::Button4Click(TObject*) {
    const std::optional<QStringList> lines = LoadServerSettings(OpenDialog1, Tx2Layout, Tx2RequiredLines);
    if (!lines) return;
    // Indexes 0 to 2 follow the Value, Value and DnsName order of Tx2Layout.
    Edit4->SetText(lines->at(0));
    Edit5->SetText(lines->at(1));
    Edit10->SetText(lines->at(2));
    if (lines->size() > 3) CheckBox2->SetChecked(ServerSettingsFile::LastCheckBoxChecked(lines->at(3)));
}

void TForm65::Button5Click(TObject*) {
    // The entries are saved in the same order as Tx2Layout, so a saved file loads back into the
    // same controls.
    SaveServerSettings(SaveDialog1, {{QStringLiteral("Адрес сервера для удаленного сервиса"), Edit4->Text()},
                                     {QStringLiteral("Порт назначения для удаленного сервиса"), Edit5->Text()},
                                     {DnsNameControl, Edit10->Text()},
                                     {QStringLiteral("Использовать доменное имя"),
                                      ServerSettingsFile::CheckBoxLine(CheckBox2->Checked())}});
}

void TForm65::Button3Click(TObject*) {
    Close();
}
