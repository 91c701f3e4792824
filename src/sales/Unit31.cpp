/*
 * Prints an additional daily report: by departments, by operators, or the control tape. The choice
 * comes from a drop-down list whose entry index is sent as the report kind. Each activation resets
 * the choice to departments. A run checks the password, opens a FramedReport on Edit3, and sends
 * PrintAdditionalReport with two empty fields. It closes the report only if Judge accepts the
 * reply. Button4 shows the status-byte view.
 */
#include "sales/Unit31.h"

#include "device/DeviceApi.h"
#include "sales/FramedReports.h"
#include "sales/ReportKinds.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"

TForm31* Form31 = nullptr;

TForm31::TForm31(TApplication& app) : TForm(app) {
    setupUi(this);
    // In the order of AdditionalReportKind: the entry's index is the kind sent.
    ComboBox1->Items->Add(QStringLiteral("Отчет по отделам"));
    ComboBox1->Items->Add(QStringLiteral("Отчет по операторам"));
    ComboBox1->Items->Add(QStringLiteral("Вывести контрольную ленту"));
    // A drop-down list takes no typed text, so ItemIndex is always one of the three entries added
    // above.
    ComboBox1->SetStyle(csDropDownList);
    ComboBox1->SetItemIndex(AdditionalReportDepartments);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TForm31::FormActivate(TObject*) {
    // Every activation starts again from departments, whatever was chosen before.
    ComboBox1->SetItemIndex(AdditionalReportDepartments);
}

void TForm31::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    FramedReport report(*Edit3, QStringLiteral("Печать дополнительных дневных отчетов "));
    if (!report.Open()) return;
    int error = 0;
    // The two extra fields are sent empty for every kind offered here.
    Form2->LastReply = PrintAdditionalReport(Edit1->Text(), ComboBox1->ItemIndex(), QString(), QString(), error);
    // A failed report leaves the document open, as the registrar left it.
    if (!report.Judge(QStringLiteral("Печать дополнительных дневных отчетов"))) return;
    report.Close();
}

void TForm31::Button4Click(TObject*) {
    Form5->ShowModal();
}

void TForm31::Button1Click(TObject*) {
    Close();
}
