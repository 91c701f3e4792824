#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct DeviceReply;

// What the two consoles and the command lines of a script share, without any window: the command code rule,
// the parameter-text check, the columns of a command line and the monitor's frame lines.

// The longest parameter text a frame can carry (its LEN is one byte).
inline constexpr int MaxConsoleTextBytes = 219;

// The code a send goes out with: exactly two hexadecimal digits (either case) naming a code of 20h or above.
// Anything else is no code, so nothing is sent.
std::optional<int> CommandCodeOf(const QString& text);

// The monitor's code edit rule: the digits are taken from the left as far as they are hexadecimal.
struct CodeParse {
    int Value = 0;          // the first digit times 16 plus the second, as far as the parse got
    bool Complete = false;  // false when a character that is not hexadecimal stopped it
};
CodeParse ParseCommandCodeText(const QString& text);

// A parameter text typed or read by the engineer, checked before it is sent: code page 1251 only, no byte below
// 20h and at most 219 bytes. ';' is allowed: the engineer writes the fields.
struct ParameterCheck {
    QByteArray Bytes;  // the text as sent, when it passed
    QString Error;     // the message to show, when it did not
    bool Ok() const { return Error.isEmpty(); }
};
ParameterCheck CheckParameterText(const QString& text);

// A command line as a script holds it: code in columns 1-2, password in 3-8, a separator in 9, the rest from 10.
struct CommandLineColumns {
    QString Code;
    QString Password;
    QString Separator;
    QString Rest;
};
inline constexpr int MinCommandLineLength = 9;
CommandLineColumns SplitCommandLine(const QString& line);

// The bytes below 20h at the end of a line (line feed, carriage return, tab) cut off one by one.
QByteArray CutTrailingControls(QByteArray line);

// The frame bytes of the last exchange as the record holds them: the request up to its 03h, and what was
// received (never past what arrived).
QByteArray SentFrameBytes(const DeviceReply& reply);
QByteArray ReceivedBytes(const DeviceReply& reply);

// The monitor's lines of an exchange. The console form shows the typed code and the parameter text as sent,
// and the reply from its length byte through its data; the frame form shows both frames after their 01h.
QString ConsoleRequestLine(const QString& codeText, const DeviceReply& reply);
QString ConsoleReplyLine(const DeviceReply& reply);
QString FrameRequestLine(const DeviceReply& reply);
QString FrameReplyLine(const DeviceReply& reply);
