#include "fiscal/Unit44.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "fiscal/ModemReport.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm44* Form44 = nullptr;

TForm44::TForm44(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit3->SetText(DefaultPassword());
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm44::Button1Click(TObject*) {
    Close();
}

// Whatever error code the module reports, its fields are shown; a reply that never came is not shown as data.
void TForm44::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    DeviceReply* reply = SendTextCommand(0xEA, Edit3->Text() + QLatin1Char(';'));
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Таймаут устройства! Ошибка!"));
        return;
    }
    // A request that never went out has no fields to show; it says why instead.
    if (IsNotSent(reply)) {
        ReportFailureText(reply);
        return;
    }
    Edit32->SetText(FieldText(reply, 0));
    Edit35->SetText(DateTimeDisplay(FieldText(reply, 1)));
    Edit36->SetText(DateTimeDisplay(FieldText(reply, 2)));
    Edit37->SetText(DateTimeDisplay(FieldText(reply, 3)));
    Edit1->SetText(FieldText(reply, 4));
}
