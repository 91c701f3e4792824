/*
 * Carries out the steps the two daily reports windows share: checking the password, sending the
 * report and judging its reply, and closing. Each step writes Form2's shared LastReply or
 * StatusReadFlag.
 */
#include "sales/DailyReports.h"

#include "device/DeviceApi.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Controls.h"

bool DailyReportsPasswordAccepted(const TEdit& passwordEdit) {
    return CheckTypedFields({{QStringLiteral("Пароль"), passwordEdit.Text()}});
}

bool SendDailyReport(ReportKind kind, const QString& password, TEdit& errorEdit, TButton& statusButton,
                     const QString& title) {
    int error = 0;
    Form2->LastReply = PrintReport(password, kind, error);
    errorEdit.SetText(ErrorCodeOf(Form2->LastReply));
    // On failure the status button and StatusReadFlag stay as they were, so a refused report
    // leaves nothing to view.
    if (ReportFailure(Form2->LastReply, title)) return false;
    statusButton.SetEnabled(true);
    Form2->StatusReadFlag = 1;
    return true;
}

void CloseDailyReports(TEdit& errorEdit, TButton& statusButton) {
    errorEdit.Clear();
    statusButton.SetEnabled(false);
    Form2->StatusReadFlag = 1;
}
