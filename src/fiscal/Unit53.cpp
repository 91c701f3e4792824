/*
 * Reads two reply fields of command FCh into Edit1 and Edit2 with the password typed in Edit3,
 * keeping the reply in Form2->LastReply.
 */
#include "fiscal/Unit53.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "fiscal/ModemReport.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm53* Form53 = nullptr;

TForm53::TForm53(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit3->SetText(DefaultPassword());
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm53::Button1Click(TObject*) {
    Close();
}

// The fields are shown even with an error code: the registrar may still report the last session.
void TForm53::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    // Emptied before sending, so a time-out leaves them blank instead of showing an earlier read.
    Edit1->Clear();
    Edit2->Clear();
    // The password, ended by ";", is the only field of the request.
    DeviceReply* reply = SendTextCommand(0xFC, Edit3->Text() + QLatin1Char(';'));
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Таймаут устройства! Ошибка!"));
        return;
    }
    Edit7->SetText(ErrorCodeOf(reply));
    Edit1->SetText(FieldText(reply, 0));
    Edit2->SetText(FieldText(reply, 1));
    if (OutcomeOf(reply) != ReplyOutcome::Success) ShowMessage(QStringLiteral("Состояние модема. Ошибка!"));
}
