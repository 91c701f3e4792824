// The widget-free part of judging a reply (declared in ReplyJudge.h and WindowChecks.h), so that the block loops
// beside the windows can be built and fuzzed without any widget.
#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"

#include <cstring>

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

ReplyOutcome OutcomeOf(const DeviceReply* reply) {
    if (IsNoReply(reply)) return ReplyOutcome::Missing;
    if ((reply->StatusFlags & (ChecksumMismatch | NakReceived | RequestNotSent)) != 0) return ReplyOutcome::Failed;
    return std::strcmp(reply->ErrorCode, "0000") == 0 ? ReplyOutcome::Success : ReplyOutcome::Failed;
}
