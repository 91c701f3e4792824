#include "state/ReplyJudge.h"

#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "ui/Dialogs.h"

bool JudgeReplyRecord(const DeviceReply* reply, QString& text) {
    DeviceReply copy;
    if (reply != nullptr)
        copy = *reply;
    else
        copy.StatusFlags = NoReply;
    return DecodeDeviceError(copy, text);
}

QString FailureMessage(const QString& title, const QString& errorText) {
    return title + QStringLiteral(":\n  ") + errorText;
}

bool ReportFailure(const DeviceReply* reply, const QString& title) {
    QString text;
    if (JudgeReplyRecord(reply, text)) return false;
    ShowMessage(FailureMessage(title, text));
    return true;
}
