#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <initializer_list>
#include <vector>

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
// The reason alone, for places that name what was refused themselves (a line of a list); empty for None.
QString FaultReason(ValueFault fault);

// Checks the values a handler is about to send, before the first command of its sequence. At the first value
// that cannot go out, shows its RefusalMessage and returns false: the handler then sends nothing.
bool CheckTypedFields(std::initializer_list<TypedValue> values);
bool CheckTypedTexts(std::initializer_list<TypedValue> values);
// The same for a list built at run time (for example one value per row of a table).
bool CheckTypedFields(const std::vector<TypedValue>& values);

// Whether a parameter text of these fields (each followed by ';', the access password first) fits a request
// frame. Each field counts in code page 1251 bytes; check the characters first.
bool ParameterTextFits(std::initializer_list<QString> fields);
// The same, showing RefusalMessage(control, ValueFault::TooLong) when it does not fit; control names the value
// that makes the text long.
bool CheckParameterText(const QString& control, std::initializer_list<QString> fields);
// Checks one single-field value that goes into a text whose other parts take up to `otherBytes` bytes: the whole
// text must fit a request frame. Shows the refusal and returns false when it cannot go out.
bool CheckFieldFits(const QString& control, const QString& text, int otherBytes);

// A command function that refused its values (error below 0) sent nothing and returned the record of a request
// not sent: shows FailureMessage(title, cause), a cause of the window's own wording. true when refused.
bool ReportRefusedCall(int error, const QString& title, const QString& cause);

// ---- Replies judged by the window's own texts

enum class ReplyOutcome {
    Missing,  // no reply (or no record): the window's own time-out text
    Success,  // error code "0000" in a sound frame
    Failed,   // any other code, a NAK, a corrupt frame, or a request that was refused and never sent
};
ReplyOutcome OutcomeOf(const DeviceReply* reply);

// Shows the text that belongs to the outcome (an empty text shows nothing) and returns the outcome. A request
// that never went out shows why instead (NotSentText), whatever the window's texts.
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
// Today's date by the program's clock (the date pickers' "today", which tests can set).
QDate TodayDate();
// The same for a date a window shows: a text that is not a date raises the platform's conversion error
// (EConvertError), naming the text as DD.MM.YY.
QDate ReadDDMMYY(const QString& text);
