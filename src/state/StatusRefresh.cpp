/*
 * Sends the diagnostics command and copies the payment form count and the status bar's model text
 * from the stored reply; StatusRefresh runs both in that order.
 */
#include "state/StatusRefresh.h"

#include "app/ModelRules.h"
#include "app/Unit1.h"
#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "utilities/Unit34.h"

bool RequestDiagnostics() {
    int error = 0;
    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    return !ReportFailure(Form2->LastReply, StatusCheckTitle);
}

void TakeDiagnostics(const DeviceReply* reply) {
    Form34->PaymentFormCount = PaymentFormCountFrom(FieldText(reply, 10));
    Form1->StatusBar1->SetSimpleText(ModelStatusText(FieldText(reply, 0), FieldText(reply, 1), FieldText(reply, 2)));
}

bool StatusRefresh() {
    // On failure, the previous payment form count and status bar text are kept.
    if (!RequestDiagnostics()) return false;
    TakeDiagnostics(Form2->LastReply);
    return true;
}
