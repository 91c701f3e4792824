/*
 * Runs the commands around a framed report and judges each reply the same way. The reply goes into
 * Form2's LastReply, its error code into the window's error edit, and a failure is reported under
 * the title.
 */
#include "sales/FramedReports.h"

#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "ui/Controls.h"

bool FramedReport::Open() {
    int error = 0;
    Form2->LastReply = OpenNonFiscalReceipt(DefaultPassword(), error);
    return Judge();
}

bool FramedReport::Judge() {
    return Judge(title_);
}

bool FramedReport::Judge(const QString& title) {
    errorEdit_.SetText(ErrorCodeOf(Form2->LastReply));
    return !ReportFailure(Form2->LastReply, title);
}

bool FramedReport::LinkAnswered() {
    return !IsNoReply(Form2->LastReply);
}

bool FramedReport::Close() {
    int error = 0;
    Form2->LastReply = CloseNonFiscalReceipt(DefaultPassword(), error);
    return Judge();
}
