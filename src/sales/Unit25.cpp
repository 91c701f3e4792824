/*
 * Prints the periodic report, by dates or by report numbers, in short or full form. RadioGroup1
 * index 0 means by date and index 1 by number. Clicking it shows GroupBox2 (the date pickers) or
 * GroupBox3 (the number fields). A run checks the password, reads the chosen bounds and checks the
 * whole parameter text. It then sends one of two commands inside a FramedReport that writes to
 * Edit8, and closes it only when the link answered. Each activation resets both pickers to today
 * and disables the status view until a run.
 */
#include "sales/Unit25.h"

#include "device/DeviceApi.h"
#include "platform/Numbers.h"
#include "sales/FramedReports.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"

TForm25* Form25 = nullptr;

namespace {

const QString PeriodicReportTitle = QStringLiteral("Печать периодического отчета ");

}  // namespace

TForm25::TForm25(TApplication& app) : TForm(app) {
    setupUi(this);
    RadioGroup1->Items->Add(QStringLiteral("По дате"));
    RadioGroup1->Items->Add(QStringLiteral("По номеру"));
    // The order of the items matters: index 0 is tested as the by-date choice in RadioGroup1Click
    // and Button2Click.
    RadioGroup1->SetItemIndex(0);
    RadioGroup2->Items->Add(QStringLiteral("Сокращенный"));
    RadioGroup2->Items->Add(QStringLiteral("Полный"));
    // This index goes out unchanged as the full flag: 0 gives the short report and 1 the full one.
    RadioGroup2->SetItemIndex(0);
    DateTimePicker1->SetFormat(QStringLiteral("dd.MM.yy"));
    DateTimePicker2->SetFormat(QStringLiteral("dd.MM.yy"));
    // Hidden at start to match the preselected by-date choice.
    GroupBox3->SetVisible(false);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    RadioGroup1->OnClick = [this](TObject* s) { RadioGroup1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm25::FormActivate(TObject*) {
    Button3->SetEnabled(false);
    // Both pickers start at today, so the default range is a single day.
    DateTimePicker1->SetDate(TodayDate());
    DateTimePicker2->SetDate(TodayDate());
}

void TForm25::RadioGroup1Click(TObject*) {
    const bool byDate = RadioGroup1->ItemIndex() == 0;
    GroupBox2->SetVisible(byDate);
    GroupBox3->SetVisible(!byDate);
}

void TForm25::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    const bool byDate = RadioGroup1->ItemIndex() == 0;
    // The numbers are read before the document is opened, so a typo never leaves it open on the registrar.
    int firstReport = 0;
    int lastReport = 0;
    // In date mode both numbers stay 0 and are not sent.
    if (!byDate) {
        firstReport = StrToInt(Edit1->Text());
        lastReport = StrToInt(Edit2->Text());
    }
    const int full = RadioGroup2->ItemIndex();
    // The report's whole text must fit before 60h opens the document.
    const QString firstField = byDate ? DateDDMMYY(DateTimePicker1->Date()) : QString::number(firstReport);
    const QString lastField = byDate ? DateDDMMYY(DateTimePicker2->Date()) : QString::number(lastReport);
    if (!CheckParameterText(QStringLiteral("Пароль"), {Edit3->Text(), firstField, lastField, QString::number(full)}))
        return;

    // Enabled before the report is opened, so the status view is reachable after any failure that
    // follows.
    Button3->SetEnabled(true);
    Edit8->Clear();
    FramedReport report(*Edit8, PeriodicReportTitle);
    if (!report.Open()) return;
    int error = 0;
    // Date mode sends the two date strings, and number mode sends the integers read above. Both
    // pass the same password and full flag.
    if (byDate)
        Form2->LastReply = PrintPeriodicReportByDate(Edit3->Text(), DateDDMMYY(DateTimePicker1->Date()),
                                                     DateDDMMYY(DateTimePicker2->Date()), full, error);
    else
        Form2->LastReply = PrintPeriodicReport(Edit3->Text(), firstReport, lastReport, full, error);
    report.Judge();
    // After a time-out no close is sent.
    if (FramedReport::LinkAnswered()) report.Close();
}

void TForm25::Button3Click(TObject*) {
    Form5->ShowModal();
}

void TForm25::Button1Click(TObject*) {
    Close();
}
