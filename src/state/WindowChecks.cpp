#include "state/WindowChecks.h"

#include "device/DeviceReply.h"
#include "device/Frame.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "state/ReplyJudge.h"
#include "ui/Dialogs.h"

#include <cstring>

namespace {

ValueFault TextFault(const QString& text, bool separatorAllowed) {
    const std::optional<QByteArray> bytes = ToCp1251(text);
    if (!bytes) return ValueFault::NotCp1251;
    for (const char c : *bytes) {
        if (static_cast<unsigned char>(c) < 0x20) return ValueFault::ControlChar;
        if (c == ';' && !separatorAllowed) return ValueFault::Separator;
    }
    if (bytes->size() > MaxParameterTextLength) return ValueFault::TooLong;
    return ValueFault::None;
}

bool CheckValues(std::initializer_list<TypedValue> values, bool separatorAllowed) {
    for (const TypedValue& value : values) {
        const ValueFault fault = TextFault(value.Text, separatorAllowed);
        if (fault != ValueFault::None) {
            ShowMessage(RefusalMessage(value.Control, fault));
            return false;
        }
    }
    return true;
}

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

ValueFault SingleFieldFault(const QString& text) {
    return TextFault(text, false);
}

ValueFault FreeTextFault(const QString& text) {
    return TextFault(text, true);
}

QString RefusalMessage(const QString& control, ValueFault fault) {
    QString reason;
    switch (fault) {
        case ValueFault::None:
            return {};
        case ValueFault::NotCp1251:
            reason = QStringLiteral("символ, которого нет в кодировке Windows-1251");
            break;
        case ValueFault::Separator:
            reason = QStringLiteral("символ \";\" (он разделяет поля команды)");
            break;
        case ValueFault::ControlChar:
            reason = QStringLiteral("управляющий символ");
            break;
        case ValueFault::TooLong:
            reason = QStringLiteral("длина больше %1 байт").arg(MaxParameterTextLength);
            break;
    }
    return QStringLiteral("Поле \"%1\": %2.\nКоманда не отправлена.").arg(control, reason);
}

bool CheckTypedFields(std::initializer_list<TypedValue> values) {
    return CheckValues(values, false);
}

bool CheckTypedTexts(std::initializer_list<TypedValue> values) {
    return CheckValues(values, true);
}

ReplyOutcome OutcomeOf(const DeviceReply* reply) {
    if (IsNoReply(reply)) return ReplyOutcome::Missing;
    if ((reply->StatusFlags & (ChecksumMismatch | NakReceived)) != 0) return ReplyOutcome::Failed;
    return std::strcmp(reply->ErrorCode, "0000") == 0 ? ReplyOutcome::Success : ReplyOutcome::Failed;
}

ReplyOutcome ShowOutcome(const DeviceReply* reply, const QString& timeoutText, const QString& successText,
                         const QString& failureText) {
    const ReplyOutcome outcome = OutcomeOf(reply);
    const QString& text = outcome == ReplyOutcome::Missing   ? timeoutText
                          : outcome == ReplyOutcome::Success ? successText
                                                             : failureText;
    if (!text.isEmpty()) ShowMessage(text);
    return outcome;
}

bool ReportFailureText(const DeviceReply* reply) {
    QString text;
    if (JudgeReplyRecord(reply, text)) return false;
    ShowMessage(text);
    return true;
}

QString DateDDMMYY(QDate date) {
    return TwoDigits(date.day()) + TwoDigits(date.month()) + TwoDigits(date.year());
}

QString DateDDMMYY(const LocalTime& time) {
    return TwoDigits(time.Day) + TwoDigits(time.Month) + TwoDigits(time.Year);
}

QString TimeHHMM(QTime time) {
    return TwoDigits(time.hour()) + TwoDigits(time.minute());
}

QString TimeHHMM(const LocalTime& time) {
    return TwoDigits(time.Hour) + TwoDigits(time.Minute);
}

QDate DateFromDDMMYY(const QString& text) {
    if (text.size() != 6) return {};
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return QDate(2000 + text.mid(4, 2).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
}
