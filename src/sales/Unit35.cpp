/*
 * Shows whether the registrar has a receipt open and lets it be annulled or closed. Each
 * activation sends GetDiagnosticInfo and shows its error code. It stores the payment-form count
 * from field 10 in Form34, then judges status byte 2 to enable the Close and Annul buttons and set
 * the status text. Annul and Close each send one command with the default password and, on
 * success, call DocumentEnded. All handlers share their reply through Form2->LastReply.
 */
#include "sales/Unit35.h"

#include <QScopedValueRollback>

#include "app/ModelRules.h"
#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "sales/SalesRules.h"
#include "state/ReplyJudge.h"
#include "state/StatusRefresh.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"
#include "utilities/Unit34.h"

TForm35* Form35 = nullptr;

namespace {

// Index into the reply's StatusBytes of the byte that JudgeReceiptState reads for the receipt
// state.
constexpr int ReceiptStateByte = 2;

}  // namespace

TForm35::TForm35(TApplication& app) : TForm(app) {
    setupUi(this);
    // No title-bar buttons: the window is left with "Выход".
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TForm35::FormActivate(TObject*) {
    // One read per activation: a message box of the read must not start another one while the registrar fails.
    if (readingState_) return;
    // The rollback puts the flag back to false on every return path, including the early return
    // after a failed read.
    QScopedValueRollback<bool> guard(readingState_, true);
    int error = 0;
    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    Edit1->SetText(ErrorCodeOf(Form2->LastReply));
    // On a failed read the buttons and status text keep what the previous activation set.
    if (ReportFailure(Form2->LastReply, StatusCheckTitle)) return;
    // Field 10 of the diagnostic reply holds the payment-form count kept in Form34.
    Form34->PaymentFormCount = PaymentFormCountFrom(FieldText(Form2->LastReply, 10));
    const ReceiptStateView state = JudgeReceiptState(Form2->LastReply->StatusBytes[ReceiptStateByte]);
    Button2->SetEnabled(state.CanClose);
    Button3->SetEnabled(state.CanAnnul);
    StatusBar1->SetSimpleText(state.Text);
}

void TForm35::DocumentEnded() {
    Edit1->SetText(ErrorCodeOf(Form2->LastReply));
    StatusBar1->SetSimpleText(QStringLiteral("Нет открытых чеков"));
    Button2->SetEnabled(false);
    Button3->SetEnabled(false);
}

void TForm35::Button3Click(TObject*) {
    int error = 0;
    Form2->LastReply = AnnulReceipt(DefaultPassword(), 0, error);
    // Only Success ends the document. After a time-out or an error both buttons stay as they were,
    // so the action can be tried again.
    if (ShowOutcome(Form2->LastReply, QStringLiteral("Таймаут устройства! Ошибка аннулирования!"), QString(),
                    QStringLiteral("Ошибка аннулирования")) == ReplyOutcome::Success)
        DocumentEnded();
}

void TForm35::Button2Click(TObject*) {
    int error = 0;
    Form2->LastReply = CloseFiscalReceipt(DefaultPassword(), 0, error);
    // A time-out or an error leaves the buttons enabled for another attempt.
    if (ShowOutcome(Form2->LastReply, QStringLiteral("Таймаут устройства! Ошибка закрыиия чека!"), QString(),
                    QStringLiteral("Ошибка закрытия чека")) == ReplyOutcome::Success)
        DocumentEnded();
}

void TForm35::Button4Click(TObject*) {
    // Form2->LastReply is read only after RequestDiagnostics reports success.
    if (!RequestDiagnostics()) return;
    const DeviceReply* reply = Form2->LastReply;
    Form34->PaymentFormCount = PaymentFormCountFrom(FieldText(reply, 10));
    // Fields 0, 1 and 2 of the diagnostic reply make up the model status line.
    StatusBar1->SetSimpleText(ModelStatusText(FieldText(reply, 0), FieldText(reply, 1), FieldText(reply, 2)));
    Form5->ShowModal();
}

void TForm35::Button1Click(TObject*) {
    Close();
}
