/*
 * Programs and reads the registrar's service reminder and prints its reminder report, one action
 * per button. Setting checks the password pair and every message line first, then sends the lines
 * one by one to the registrar's text buffer; the reminder is sent only after every line has been
 * accepted. Reading fills the date picker, the days field and five check boxes, which Mask and
 * ShowMask map to bits 0 to 4. Each reply is stored in Form2->LastReply before it is judged, and
 * the first failure ends the action.
 */
#include "utilities/Unit38.h"

#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm38* Form38 = nullptr;

namespace {

constexpr int FirstLineMode = 0;
constexpr int FurtherLineMode = 1;
// Report kind passed to PrintInfoBlock for the reminder report.
constexpr int ReminderReportKind = 3;
// Ten seconds, used as the memo hint's ReshowTimeout.
constexpr int MemoHintShowMs = 10000;

const QString SuccessText = QStringLiteral("Успешно!");
const QString LineTitle = QStringLiteral("Добавить строку во временный буфер");

}  // namespace

TForm38::TForm38(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DateTimePicker1->SetFormat(QStringLiteral("dd.MM.yy"));
    Memo1->SetHint(
        QStringLiteral("Введенное сообщение будет использовано при напоминании о ТО, если \n"
                       "Вы не ввели текст, то сообщения не будет перезаписано в РРО."));
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TForm38::FormCreate(TObject*) {
    // Turns hints on for the whole application and routes every hint through DoShowHint.
    App().SetShowHint(true);
    App().OnShowHint = [this](QString& hint, bool& canShow, THintInfo& info) { DoShowHint(hint, canShow, info); };
}

void TForm38::DoShowHint(QString&, bool&, THintInfo& HintInfo) {
    // Hints of other controls pass through unchanged; only the memo's hint is recoloured and given
    // the longer timeout.
    if (HintInfo.HintControl != Memo1) return;
    HintInfo.HintColor = clAqua;
    HintInfo.ReshowTimeout = MemoHintShowMs;
}

void TForm38::FormActivate(TObject*) {
    // Every activation resets the picker to the machine's local date, so a date read back earlier
    // does not survive reopening the window.
    const LocalTime now = GetLocalTime();
    DateTimePicker1->SetDate(QDate(now.Year, now.Month, now.Day));
}

// CheckBox2 to CheckBox6 become bits 0 to 4; with CheckBox2 and CheckBox4 ticked the mask is
// 0b00101 = 5.
int TForm38::Mask() const {
    int mask = 0;
    const TCheckBox* boxes[] = {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    for (int bit = 0; bit < 5; ++bit)
        if (boxes[bit]->Checked()) mask |= 1 << bit;
    return mask;
}

// The inverse of Mask, and bits above 4 are ignored; 0x12 ticks CheckBox3 and CheckBox6 and clears
// the other three.
void TForm38::ShowMask(int mask) {
    TCheckBox* boxes[] = {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    for (int bit = 0; bit < 5; ++bit)
        boxes[bit]->SetChecked((mask & (1 << bit)) != 0);
}

void TForm38::Button3Click(TObject*) {
    // The new password in Edit3 must equal the text in Edit4 before anything is checked or sent.
    if (Edit3->Text() != Edit4->Text()) {
        ShowMessage(QStringLiteral("Неверный пароль. Попробуйте ещё раз!"));
        return;
    }
    // Every line and password is checked before the first line goes to the registrar's buffer.
    const QString password = DefaultPassword();
    // An empty memo counts as zero lines, so only the reminder itself is sent.
    const int lineCount = Memo1->Text().isEmpty() ? 0 : Memo1->Lines->Count();
    for (int i = 0; i < lineCount; ++i) {
        const QString line = Memo1->Lines->Strings(i);
        const QString control = QStringLiteral("Сообщение, строка %1").arg(i + 1);
        if (!CheckTypedFields({{control, line}})) return;
        // Each line is checked exactly as it will be sent: with the default password and mode 1.
        if (!CheckParameterText(control, {password, QString::number(FurtherLineMode), line})) return;
    }
    if (!CheckTypedFields(
            {{QStringLiteral("Старый пароль"), Edit2->Text()}, {QStringLiteral("Новый пароль"), Edit3->Text()}}))
        return;

    for (int i = 0; i < lineCount; ++i) {
        const QString line = Memo1->Lines->Strings(i);
        // The first line starts the buffer even when it is empty; empty lines after it are left out.
        if (i > 0 && line.isEmpty()) continue;
        int error = 0;
        DeviceReply* reply = AddTextBufferLine(password, i == 0 ? FirstLineMode : FurtherLineMode, line, error);
        Form2->LastReply = reply;
        if (ReportFailure(reply, LineTitle)) return;
    }
    // The picker's date is sent as DDMMYY, and the day count comes from Edit5.
    const QString date = DateDDMMYY(DateTimePicker1->Date());
    const int mask = Mask();
    const int days = StrToInt(Edit5->Text());
    int error = 0;
    // The reminder uses the old and new passwords typed in the fields, whereas the buffer lines
    // use the default password.
    DeviceReply* reply = SetServiceReminder(Edit2->Text(), Edit3->Text(), date, days, mask, error);
    Form2->LastReply = reply;
    if (ReportFailure(reply, QStringLiteral("Установить информацию о сервисном обслуживании"))) return;
    ShowMessage(SuccessText);
}

void TForm38::Button4Click(TObject*) {
    int error = 0;
    DeviceReply* reply = GetServiceReminder(DefaultPassword(), error);
    Form2->LastReply = reply;
    if (ReportFailure(reply, QStringLiteral("Чтение информации о напоминании сервисного обслуживания"))) return;
    // The date is the registrar's DDMMYY whatever the user's date format; a text that is no date ends the read
    // with the conversion error before anything is shown.
    const QDate date = ReadDDMMYY(FieldText(reply, 0));
    const QString days = FieldText(reply, 1);
    // A reply without its mask ticks no box.
    const int mask = reply->FieldCount > 2 ? static_cast<int>(ReadHex(FieldText(reply, 2))) : 0;
    DateTimePicker1->SetDate(date);
    Edit5->SetText(days);
    ShowMask(mask);
    ShowMessage(SuccessText);
}

// Opens a non-fiscal receipt, prints report kind 3 into it and closes it; a failure at opening or
// printing skips the remaining steps.
void TForm38::Button1Click(TObject*) {
    const QString password = DefaultPassword();
    int error = 0;
    DeviceReply* reply = OpenNonFiscalReceipt(password, error);
    Form2->LastReply = reply;
    if (ReportFailureText(reply)) return;
    reply = PrintInfoBlock(password, ReminderReportKind, error);
    Form2->LastReply = reply;
    if (ReportFailure(reply, QStringLiteral("Отчет об напоминании ТО"))) return;
    reply = CloseNonFiscalReceipt(password, error);
    Form2->LastReply = reply;
    // The outcome of the close is reported, and no success message follows.
    ReportFailureText(reply);
}

void TForm38::Button2Click(TObject*) {
    Close();
}
