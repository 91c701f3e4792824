/*
 * Judges a reply with JudgeReplyRecord and, on failure, shows a message box with a title.
 */
#include "state/ReplyJudge.h"

#include "ui/Dialogs.h"

bool ReportFailure(const DeviceReply* reply, const QString& title) {
    QString text;
    if (JudgeReplyRecord(reply, text)) return false;
    ShowMessage(FailureMessage(title, text));
    return true;
}
