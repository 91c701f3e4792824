/*
 * Searches the registrar's stored documents in a date and time range, and prints copies of a range
 * of documents by number. The search sends the picker dates, the typed times and CheckBox1's print
 * flag, then shows the two reply fields in Label3 and Label4. The labels act as pickers for the
 * number fields. A click on Label3 fills the first number and a double click fills the last. A
 * click or double click on Label4 fills the last number. JudgeCopyReply judges the replies of both
 * commands.
 */
#include "sales/Unit41.h"

#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm41* Form41 = nullptr;

TForm41::TForm41(TApplication& app) : TForm(app) {
    setupUi(this);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Label3->OnClick = [this](TObject* s) { Label3Click(s); };
    Label3->OnDblClick = [this](TObject* s) { Label3DblClick(s); };
    Label4->OnClick = [this](TObject* s) { Label4Click(s); };
    // Both the click and the double click of Label4 call the same handler.
    Label4->OnDblClick = [this](TObject* s) { Label4Click(s); };
}

void TForm41::FormActivate(TObject*) {
    DateTimePicker1->SetDate(TodayDate());
    DateTimePicker2->SetDate(TodayDate());
}

bool TForm41::JudgeCopyReply() {
    // On a time-out the method returns before Edit5 is written, so the field keeps the previous
    // code.
    if (IsNoReply(Form2->LastReply)) {
        ShowMessage(QStringLiteral("Ошибка! Таймаут устройства!"));
        return false;
    }
    Edit5->SetText(ErrorCodeOf(Form2->LastReply));
    // True only when ReportFailure finds no error in the reply.
    return !ReportFailure(Form2->LastReply, QStringLiteral("Печать копии чека "));
}

void TForm41::Button1Click(TObject*) {
    const int printFlag = CheckBox1->Checked() ? 1 : 0;
    const QString firstDate = DateDDMMYY(DateTimePicker1->Date());
    const QString firstTime = Edit3->Text();
    const QString lastDate = DateDDMMYY(DateTimePicker2->Date());
    const QString lastTime = Edit4->Text();
    // The times go out as typed; only what would break the command's fields is refused.
    if (!CheckTypedFields({{QStringLiteral("Время"), firstTime}, {QStringLiteral("Время"), lastTime}})) return;
    Form2->LastReply = FindDocumentsByDate(DefaultPassword(), firstDate, firstTime, lastDate, lastTime, printFlag);
    if (!JudgeCopyReply()) return;
    // The labels change only after a judged success, so a failed search leaves the last found
    // numbers in place.
    Label3->SetCaption(FieldText(Form2->LastReply, 0));
    Label4->SetCaption(FieldText(Form2->LastReply, 1));
}

void TForm41::Button3Click(TObject*) {
    // These numbers pass through no field check before the command is sent.
    const int firstDocument = StrToInt(Edit1->Text());
    const int lastDocument = StrToInt(Edit2->Text());
    Form2->LastReply = PrintDocumentsByNumber(DefaultPassword(), firstDocument, lastDocument);
    JudgeCopyReply();
}

void TForm41::Label3Click(TObject*) {
    // An empty caption is ignored, so clicking before any search does not clear the number field.
    if (!Label3->Caption().isEmpty()) Edit1->SetText(Label3->Caption());
}

void TForm41::Label3DblClick(TObject*) {
    if (!Label3->Caption().isEmpty()) Edit2->SetText(Label3->Caption());
}

void TForm41::Label4Click(TObject*) {
    if (!Label4->Caption().isEmpty()) Edit2->SetText(Label4->Caption());
}

void TForm41::Button2Click(TObject*) {
    Close();
}
