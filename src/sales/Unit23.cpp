#include "sales/Unit23.h"

#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "sales/DailyReports.h"
#include "state/ReplyJudge.h"
#include "state/StatusRefresh.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"

TForm23* Form23 = nullptr;

namespace {

// The heading line of the control-tape print. It goes out as the text field exactly as it stands: the
// registrar reads the leading "%MHJc" as its own print control.
const QString ControlTapeHeading = QStringLiteral("%MHJc*** Контрольная лента ***");

}  // namespace

TForm23::TForm23(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
}

void TForm23::ReportStep(ReportKind kind, const QString& title) {
    SendDailyReport(kind, Edit1->Text(), *Edit3, *Button4, title);
}

void TForm23::Button2Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    Button4->SetEnabled(true);
    Edit3->Clear();
    ReportStep(ReportX, DailyReportsTitle);
}

void TForm23::Button3Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    Button4->SetEnabled(true);
    Form2->StatusReadFlag = 1;
    Edit3->Clear();
    ReportStep(ReportZ, DailyReportsTitle);
}

void TForm23::Button6Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    ReportStep(ReportControlTapeReset, TapeResetTitle);
}

void TForm23::Button5Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    const QString password = Edit1->Text();
    // The longest text of the run, A6h with its kind and two empty fields, must fit before 60h opens the document;
    // 60h and 65h carry less, 61h goes out with the default password.
    if (!CheckParameterText(QStringLiteral("Пароль"),
                            {password, QString::number(AdditionalReportControlTape), QString(), QString()}))
        return;
    int error = 0;
    Button4->SetEnabled(true);
    Form2->LastReply = OpenNonFiscalReceipt(password, error);
    if (ReportFailureText(Form2->LastReply)) return;
    Form2->LastReply = PrintText(DefaultPassword(), ControlTapeHeading, error);
    if (ReportFailureText(Form2->LastReply)) return;
    // A failed report leaves the document open, as the registrar left it.
    Form2->LastReply = PrintAdditionalReport(password, AdditionalReportControlTape, QString(), QString(), error);
    if (ReportFailure(Form2->LastReply, StatusCheckTitle)) return;
    Form2->LastReply = CloseNonFiscalReceipt(password, error);
    if (ReportFailureText(Form2->LastReply)) return;
    Button4->SetEnabled(true);
    Form2->StatusReadFlag = 1;
}

void TForm23::Button4Click(TObject*) {
    Form5->ShowModal();
}

void TForm23::Button1Click(TObject*) {
    CloseDailyReports(*Edit3, *Button4);
    Close();
}
