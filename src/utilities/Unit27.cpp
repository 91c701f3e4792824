/*
 * Sets and reads the registrar's date and time. Activation fills the date picker and the HHMM
 * field from the local clock, Button3 sends them, and Button2 reads them back. Each reply is
 * stored in Form2->LastReply and sorted into missing, failed or success. Either success enables
 * Button4, which opens Form5 modally, and closing the window disables it again.
 */
#include "utilities/Unit27.h"

#include "device/DeviceApi.h"
#include "platform/Clock.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm27* Form27 = nullptr;

namespace {

const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");
const QString SuccessText = QStringLiteral("Успешно!");

}  // namespace

TForm27::TForm27(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The picker shows two-digit years, matching the DDMMYY date the command sends.
    DateTimePicker1->SetFormat(QStringLiteral("dd.MM.yy"));
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TForm27::FormActivate(TObject*) {
    const LocalTime now = GetLocalTime();
    DateTimePicker1->SetDate(QDate(now.Year, now.Month, now.Day));
    // Each activation replaces whatever date and time were shown with the local clock's.
    Edit2->SetText(TimeHHMM(now));
}

void TForm27::Button3Click(TObject*) {
    // The time goes out as typed; only what cannot be a field of the command is refused.
    if (!CheckTypedFields({{QStringLiteral("Время (HHMM)"), Edit2->Text()}, {QStringLiteral("Пароль"), Edit3->Text()}}))
        return;
    int error = 0;
    // The date goes out as DDMMYY from the picker and the time as the typed text, both with the
    // password in Edit3.
    DeviceReply* reply = SetDateTime(Edit3->Text(), DateDDMMYY(DateTimePicker1->Date()), Edit2->Text(), error);
    Form2->LastReply = reply;
    // Each outcome returns here, so nothing follows the switch.
    switch (OutcomeOf(reply)) {
        case ReplyOutcome::Missing:
            ShowMessage(TimeoutText);
            return;
        case ReplyOutcome::Failed:
            ShowMessage(QStringLiteral("Ошибка установки времени!"));
            return;
        case ReplyOutcome::Success:
            Button4->SetEnabled(true);
            ShowMessage(SuccessText);
            return;
    }
}

void TForm27::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    int error = 0;
    DeviceReply* reply = GetDateTime(Edit3->Text(), error);
    Form2->LastReply = reply;
    switch (OutcomeOf(reply)) {
        case ReplyOutcome::Missing:
            ShowMessage(TimeoutText);
            return;
        case ReplyOutcome::Failed:
            ShowMessage(QStringLiteral("Ошибка чтения времени!"));
            return;
        case ReplyOutcome::Success:
            break;
    }
    Button4->SetEnabled(true);
    // Two-digit years are years of this century.
    const QString date = FieldText(reply, 0);
    // Field 0 is read as DDMMYY; field 1 is shown exactly as sent, unchecked.
    DateTimePicker1->SetDate(ReadDDMMYY(date));
    Edit2->SetText(FieldText(reply, 1));
    ShowMessage(SuccessText);
}

void TForm27::Button4Click(TObject*) {
    Form5->ShowModal();
}

void TForm27::Button1Click(TObject*) {
    // Disabled so that the next time the window is used, Button4 waits for a new successful read
    // or set.
    Button4->SetEnabled(false);
    Close();
}
