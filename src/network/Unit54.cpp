/*
 * Drives the control-tape storage server window. The DNS name for that server slot is read and set
 * through the shared DNS steps. The network number, address, port and link period are read by
 * ReadServerParams and written with a SetServerParams command built by ServerParamsFields. Load
 * and save move six lines to and from .TX3 files in Tx3Layout order, and the network number edit
 * is reset to 1 on construction and at every activation.
 */
#include "network/Unit54.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/ServerLink.h"
#include "network/ServerSettingsFile.h"
#include "network/ServerWindowSteps.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"

TForm54* Form54 = nullptr;

namespace {

const QString Timeout = QStringLiteral("Ошибка выполнения команды. Таймаут.");
const QString PasswordControl = QStringLiteral("Пароль");
const QString NetworkNumberControl = QStringLiteral("Сетевой номер");
const QString DnsNameControl = QStringLiteral("DNS имя сервера для хранения  КЛЕФ");
const QString PeriodControl = QStringLiteral("Периодичность связи (сек.)");

using ServerSettingsFile::Line;
// Network number, address, port, period, DNS name and use-name box, in that order; only the
// use-name line may be missing from a file.
const std::vector<Line> Tx3Layout = {Line::Value, Line::Value,   Line::Value,
                                     Line::Value, Line::DnsName, Line::LastCheckBox};
constexpr int Tx3RequiredLines = 5;

}  // namespace

TForm54::TForm54(TApplication& app) : TForm(app), OpenDialog1(this), SaveDialog1(this) {
    setupUi(this);
    Edit6->SetText(DefaultPassword());
    Edit2->SetText(QStringLiteral("1"));
    OpenDialog1.Title = QStringLiteral("Чтение параметров сервера хранения КЛЕФ из файла");
    SaveDialog1.Title = QStringLiteral("Запись параметров сервера хранения КЛЕФ в файл");
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(&OpenDialog1), static_cast<TOpenDialog*>(&SaveDialog1)}) {
        dialog->DefaultExt = QStringLiteral("TX3");
        dialog->Filter = QStringLiteral("Text files (*.tx3)|*.TX3|All files (*.*)|*.*");
    }
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

// Runs at every activation, so a network number typed or loaded is replaced by 1 whenever the
// window is activated again.
void TForm54::FormActivate(TObject*) {
    Edit2->SetText(QStringLiteral("1"));
}

void TForm54::Button1Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password}})) return;
    // The DNS read's outcome is not checked; the parameter read below runs either way.
    ReadDnsSettings(ServerSlot::ControlTapeStorage, password, Edit10, CheckBox2,
                    {Timeout, QStringLiteral("Команда чтения DNS ")});
    // The read always asks for network number 1, whatever the write sends.
    if (ReadServerParams(password, QStringLiteral("1"),
                         {Edit4, Edit5, Edit1, Edit9, Timeout, QStringLiteral("Проверка состояния удаленного доступа"),
                          QStringLiteral("Информация переданная регистратором неверна. Чтение данных останвлено.")}))
        ShowMessage(QStringLiteral("Успешно!"));
}

// Checks all four typed fields up front, then whether the DNS settings fit, then sends them. Only
// after that are the server parameters encoded, so a bad address stops the parameter command but
// not the DNS one.
void TForm54::Button2Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{PasswordControl, password},
                           {DnsNameControl, Edit10->Text()},
                           {NetworkNumberControl, Edit2->Text()},
                           {PeriodControl, Edit1->Text()}}))
        return;
    if (!DnsSettingsFit(ServerSlot::ControlTapeStorage, password, Edit10, CheckBox2, DnsNameControl)) return;
    SetDnsSettings(ServerSlot::ControlTapeStorage, password, Edit10, CheckBox2,
                   {Timeout, QStringLiteral("Команда установки DNS ")});

    const std::optional<QString> fields = ServerParamsFields(Edit2->Text(), Edit4->Text(), Edit5->Text(), Edit1->Text(),
                                                             QStringLiteral("Некорректный IP-flhtc. Ошибка!"));
    // ServerParamsFields gives nothing for a value it cannot encode; the click then ends without
    // sending the parameter command.
    if (!fields) return;
    const DeviceReply* reply = SendServerCommand(SetServerParams, password, *fields);
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды сохранения настроек КЛЕФ. Таймаут."));
        return;
    }
    // The error code is shown before the reply is judged, so Edit9 is updated on failure as well
    // as on success.
    Edit9->SetText(ErrorCodeOf(reply));
    if (!ReportFailure(reply, QStringLiteral("Ошибка выполнения команды сохранения настроек КЛЕФ")))
        ShowMessage(QStringLiteral("Успешно!"));
}

void TForm54::Button4Click(TObject*) {
    const std::optional<QStringList> lines = LoadServerSettings(OpenDialog1, Tx3Layout, Tx3RequiredLines);
    if (!lines) return;
    TEdit* const values[] = {Edit2, Edit4, Edit5, Edit1, Edit10};
    for (int i = 0; i < 5; ++i)
        values[i]->SetText(lines->at(i));
    if (lines->size() > 5) CheckBox2->SetChecked(ServerSettingsFile::LastCheckBoxChecked(lines->at(5)));
}

void TForm54::Button5Click(TObject*) {
    // Writes six pairs in Tx3Layout order, so Button4Click reads them back into the same edits.
    SaveServerSettings(SaveDialog1, {{NetworkNumberControl, Edit2->Text()},
                                     {QStringLiteral("Адрес сервера хранения КЛЕФ"), Edit4->Text()},
                                     {QStringLiteral("Порт назначения для  хранения КЛЕФ"), Edit5->Text()},
                                     {PeriodControl, Edit1->Text()},
                                     {DnsNameControl, Edit10->Text()},
                                     {QStringLiteral("Использовать доменное имя"),
                                      ServerSettingsFile::CheckBoxLine(CheckBox2->Checked())}});
}

void TForm54::Button3Click(TObject*) {
    Close();
}
