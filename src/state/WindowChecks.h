#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <initializer_list>

struct DeviceReply;
struct LocalTime;

// Helpers that every task window shares: checking what the user typed before anything is sent, judging a reply
// by the window's own texts, and the date and time texts of parameter texts. Reading reply fields is FieldText
// (device/DeviceReply.h); number reads and formats are in platform/Numbers.h; judging by the error decoder is
// state/ReplyJudge.h.

// ---- What the user typed

// A value about to be sent, named after the control it was typed into (the label's text, without its colon).
struct TypedValue {
    QString Control;
    QString Text;
};

// Why a typed value cannot go out.
enum class ValueFault {
    None,
    NotCp1251,    // a character code page 1251 cannot hold
    Separator,    // ';' would end the field early and shift every field after it
    ControlChar,  // a character below 20h: the frame's control bytes, or a cut text
    TooLong,      // longer than a request frame can carry
};

// A value that fills one field of a parameter text.
ValueFault SingleFieldFault(const QString& text);
// A value that is a whole piece of a parameter text whose fields the user writes (';' allowed).
ValueFault FreeTextFault(const QString& text);

// The one message of a refusal: names the control and the reason, and says that nothing was sent.
QString RefusalMessage(const QString& control, ValueFault fault);

// Checks the values a handler is about to send, before the first command of its sequence. At the first value
// that cannot go out, shows its RefusalMessage and returns false: the handler then sends nothing.
bool CheckTypedFields(std::initializer_list<TypedValue> values);
bool CheckTypedTexts(std::initializer_list<TypedValue> values);

// ---- Replies judged by the window's own texts

enum class ReplyOutcome {
    Missing,  // no reply (or no record): the window's own time-out text
    Success,  // error code "0000" in a sound frame
    Failed,   // any other code, a NAK or a corrupt frame
};
ReplyOutcome OutcomeOf(const DeviceReply* reply);

// Shows the text that belongs to the outcome (an empty text shows nothing) and returns the outcome.
ReplyOutcome ShowOutcome(const DeviceReply* reply, const QString& timeoutText, const QString& successText,
                         const QString& failureText);

// Judges the reply by the error decoder and shows its text alone when it failed. true when it failed.
bool ReportFailureText(const DeviceReply* reply);

// ---- Dates and times of parameter texts

QString DateDDMMYY(QDate date);
QString DateDDMMYY(const LocalTime& time);
QString TimeHHMM(QTime time);
QString TimeHHMM(const LocalTime& time);
// A DDMMYY text read back as a date of 2000 + YY; an invalid QDate when the text is not six digits of a date.
QDate DateFromDDMMYY(const QString& text);
