/*
 * Checks typed values before anything is sent and judges replies by texts the window supplies. It
 * also builds the DDMMYY and HHMM texts used in parameter texts. Each check converts to code page
 * 1251 and shows at most one refusal message, returning false so the caller sends nothing.
 */
#include "state/WindowChecks.h"

#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "device/Frame.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "ui/Dialogs.h"

#include <cstring>

namespace {

// Faults are found in order: a failed conversion or undefined byte, then the first control byte or
// disallowed ';', and length only after every character passes; "a;b" as a single field gives
// Separator.
ValueFault TextFault(const QString& text, bool separatorAllowed) {
    const std::optional<QByteArray> bytes = ToCp1251(text);
    if (!bytes) return ValueFault::NotCp1251;
    for (const char c : *bytes) {
        if (c == Cp1251UndefinedByte) return ValueFault::NotCp1251;
        if (static_cast<unsigned char>(c) < 0x20) return ValueFault::ControlChar;
        if (c == ';' && !separatorAllowed) return ValueFault::Separator;
    }
    // Length is counted in code page 1251 bytes, one per character, not in QString units.
    if (bytes->size() > MaxParameterTextLength) return ValueFault::TooLong;
    return ValueFault::None;
}

template <class Values>
bool CheckValues(const Values& values, bool separatorAllowed) {
    for (const TypedValue& value : values) {
        const ValueFault fault = TextFault(value.Text, separatorAllowed);
        if (fault != ValueFault::None) {
            // Stops at the first faulty value, so only one message is shown even if later values
            // are also faulty.
            ShowMessage(RefusalMessage(value.Control, fault));
            return false;
        }
    }
    return true;
}

QString TwoDigits(int value) {
    // The % 100 keeps the last two digits and the padding fills in a leading zero: 2024 gives "24"
    // and 5 gives "05".
    return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

ValueFault SingleFieldFault(const QString& text) {
    return TextFault(text, false);
}

ValueFault FreeTextFault(const QString& text) {
    return TextFault(text, true);
}

QString FaultReason(ValueFault fault) {
    switch (fault) {
        case ValueFault::None:
            break;
        case ValueFault::NotCp1251:
            return QStringLiteral("символ, которого нет в кодировке Windows-1251");
        case ValueFault::Separator:
            return QStringLiteral("символ \";\" (он разделяет поля команды)");
        case ValueFault::ControlChar:
            return QStringLiteral("управляющий символ");
        case ValueFault::TooLong:
            return QStringLiteral("длина больше %1 байт").arg(MaxParameterTextLength);
    }
    return {};
}

QString RefusalMessage(const QString& control, ValueFault fault) {
    if (fault == ValueFault::None) return {};
    return QStringLiteral("Поле \"%1\": %2.\nКоманда не отправлена.").arg(control, FaultReason(fault));
}

bool ReportRefusedCall(int error, const QString& title, const QString& cause) {
    // A non-negative error means the call accepted its values, so nothing is shown.
    if (error >= 0) return false;
    ShowMessage(FailureMessage(title, cause));
    return true;
}

bool CheckTypedFields(std::initializer_list<TypedValue> values) {
    return CheckValues(values, false);
}

bool CheckTypedTexts(std::initializer_list<TypedValue> values) {
    return CheckValues(values, true);
}

bool ParameterTextFits(std::initializer_list<QString> fields) {
    qsizetype length = 0;
    for (const QString& field : fields)
        length += ToCp1251Lossy(field).size() + 1;
    return length <= MaxParameterTextLength;
}

bool CheckParameterText(const QString& control, std::initializer_list<QString> fields) {
    if (ParameterTextFits(fields)) return true;
    ShowMessage(RefusalMessage(control, ValueFault::TooLong));
    return false;
}

bool CheckTypedFields(const std::vector<TypedValue>& values) {
    return CheckValues(values, false);
}

bool CheckFieldFits(const QString& control, const QString& text, int otherBytes) {
    if (!CheckTypedFields({{control, text}})) return false;
    // otherBytes stands for the rest of the text, so only this value's length is measured here.
    if (ToCp1251Lossy(text).size() + otherBytes <= MaxParameterTextLength) return true;
    ShowMessage(RefusalMessage(control, ValueFault::TooLong));
    return false;
}

ReplyOutcome ShowOutcome(const DeviceReply* reply, const QString& timeoutText, const QString& successText,
                         const QString& failureText) {
    const ReplyOutcome outcome = OutcomeOf(reply);
    // A request that never went out says why, in place of the window's own texts.
    if (IsNotSent(reply)) {
        ShowMessage(NotSentText(reply->NotSent));
        return outcome;
    }
    const QString& text = outcome == ReplyOutcome::Missing   ? timeoutText
                          : outcome == ReplyOutcome::Success ? successText
                                                             : failureText;
    // An empty text lets a window stay silent on an outcome while still getting it back.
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
    // "311224" gives 31 December 2024. "311324" is six digits, but month 13 makes the QDate
    // invalid.
    return QDate(2000 + text.mid(4, 2).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
}

QDate TodayDate() {
    // Uses the program's clock rather than QDate::currentDate(), so a set clock changes "today".
    const LocalTime now = GetLocalTime();
    return QDate(now.Year, now.Month, now.Day);
}

QDate ReadDDMMYY(const QString& text) {
    const QDate date = DateFromDDMMYY(text);
    if (date.isValid()) return date;
    QString dotted = text;
    // The dot is inserted at 4 first so that index 2 still points at the right place: "31129"
    // becomes "31.12.9".
    if (dotted.size() > 4) dotted.insert(4, u'.');
    if (dotted.size() > 2) dotted.insert(2, u'.');
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(dotted));
}
