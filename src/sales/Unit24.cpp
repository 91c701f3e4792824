/*
 * Prints the registrar's report on goods sold between two goods codes. Each activation refills the
 * last code with a default chosen from Form2's protocol version and access level, empties the code
 * field and disables the status view. A run checks the password, reads both codes, then sends
 * PrintSalesReport inside a FramedReport that writes to Edit3. The report is closed only if the
 * link answered.
 */
#include "sales/Unit24.h"

#include "device/DeviceApi.h"
#include "platform/Numbers.h"
#include "sales/FramedReports.h"
#include "sales/SalesRules.h"
#include "state/StatusRefresh.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"

TForm24* Form24 = nullptr;

TForm24::TForm24(TApplication& app) : TForm(app) {
    setupUi(this);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TForm24::FormActivate(TObject*) {
    // The last code is refilled on every activation, so a value typed in an earlier visit is
    // replaced.
    Edit4->SetText(DefaultLastGoodsCode(Form2->ProtocolVersion, Form2->AccessLevel));
    Edit3->Clear();
    Button4->SetEnabled(false);
}

void TForm24::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    // The codes are read before the document is opened, so a typo never leaves it open on the registrar.
    const int64_t firstCode = StrToInt64(Edit2->Text());
    const int64_t lastCode = StrToInt64(Edit4->Text());

    // Enabled before the report is opened, so the status view stays reachable even when a later
    // step fails and returns early.
    Button4->SetEnabled(true);
    Edit3->Clear();
    FramedReport report(*Edit3, QStringLiteral("Отчет по реализованным товарам"));
    if (!report.Open()) return;
    int error = 0;
    Form2->LastReply = PrintSalesReport(Edit1->Text(), firstCode, lastCode, error);
    report.Judge();
    // After a time-out no close is sent.
    if (FramedReport::LinkAnswered()) report.Close();
}

void TForm24::Button4Click(TObject*) {
    // The status-byte view opens only when the refresh returns true.
    if (StatusRefresh()) Form5->ShowModal();
}

void TForm24::Button1Click(TObject*) {
    Button4->SetEnabled(false);
    Close();
}
