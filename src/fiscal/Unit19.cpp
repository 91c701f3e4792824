#include "fiscal/Unit19.h"

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Clock.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm19* Form19 = nullptr;

namespace {

const QString FiscalisationTitle = QStringLiteral("Фіскаліз. реєстратора");

}  // namespace

TForm19::TForm19(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit3->SetText(DefaultPassword());
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm19::Button1Click(TObject*) {
    Close();
}

bool TForm19::StepFailed(DeviceReply* reply, const QString& title) {
    Form2->LastReply = reply;
    Edit5->SetText(ErrorCodeOf(reply));
    return ReportFailure(reply, title);
}

// After 40h the registrar is busy for a while; it is asked again at once until it answers without error. A
// registrar that never does (or a dead link) ends the wait after Timings().FiscalisationPollMs.
// Events are handled between attempts, so closing the window ends the wait without a message.
bool TForm19::PollDiagnostics() {
    const int64_t start = TickCount();
    for (;;) {
        int error = 0;
        DeviceReply* reply = GetDiagnosticInfo(DefaultPassword(), error);
        Form2->LastReply = reply;
        QString text;
        if (JudgeReplyRecord(reply, text)) return true;
        App().ProcessMessages();
        if (CloseRequested()) return false;
        if (TickCount() - start >= Timings().FiscalisationPollMs) {
            Edit5->SetText(ErrorCodeOf(reply));
            ShowMessage(FailureMessage(FiscalisationTitle, text));
            return false;
        }
    }
}

void TForm19::Button2Click(TObject*) {
    if (Edit1->Text().size() < 6 || Edit2->Text().size() != 6) {
        ShowMessage(QStringLiteral("Довжина пароля - 6!"));
        return;
    }
    if (Edit1->Text() != Edit2->Text()) {
        ShowMessage(QStringLiteral("Повторно зроби ввод паролей та фіскалізацію"));
        return;
    }
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()},
                           {QStringLiteral("Заводской номер ККМ"), Edit4->Text()},
                           {QStringLiteral("Пароль налогового инспектора"), Edit1->Text()}}))
        return;

    int error = 0;
    if (StepFailed(Fiscalize(Edit3->Text(), Edit4->Text(), Edit1->Text(), error), FiscalisationTitle)) return;
    // The poll handles events: no second fiscalisation may start inside it.
    Button2->SetEnabled(false);
    const bool ready = PollDiagnostics();
    Button2->SetEnabled(true);
    if (!ready) return;
    // The confirmation document goes with the default password, whatever the password edit holds.
    const QString password = DefaultPassword();
    if (StepFailed(OpenNonFiscalReceipt(password, error), FiscalisationTitle)) return;
    StepFailed(PrintInfoBlock(password, 1, error), QStringLiteral("Фискализация регистратора"));
    if (StepFailed(PrintText(password, QStringLiteral("РЕЄСТРАТОР ФІСКАЛІЗОВАНО УСПІШНО!"), error), FiscalisationTitle))
        return;
    if (StepFailed(CloseNonFiscalReceipt(password, error), FiscalisationTitle)) return;
    ShowMessage(QStringLiteral("Фіскаліз. реєстратора - Успішно!"));
}
