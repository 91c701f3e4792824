/*
 * Turns typed text or script text into checked command codes and parameter bytes, and turns the
 * frames recorded in a reply into the monitor's lines. Both code parsers rest on HexDigitValue.
 * The parameter text is checked for code page 1251, then for control bytes, then for length, so
 * the first rule it breaks gives the message. The frame lines cut the record's bytes with Middle,
 * between a fixed head and a fixed tail.
 */
#include "console/ConsoleCommand.h"

#include <cstring>

#include "device/DeviceReply.h"
#include "platform/Cp1251.h"

namespace {

// Gives -1 for any character that is not a hexadecimal digit, and both code parsers stop on that
// value.
int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// Request frame: 01h LEN SEQ CMD text 05h BCC(4) 03h; the record keeps it up to its 03h.
constexpr int RequestHeadBytes = 4;
// The tail is 05h, four BCC bytes and 03h. The recorded request ends at its 03h, so cutting six
// bytes leaves only the text between the command byte and 05h.
constexpr int RequestTailBytes = 6;
// Reply frame: 01h ... data 04h S0..S5 05h BCC(4) 03h.
constexpr int ReplyTailBytes = 13;

// Gives an empty text when the cut leaves nothing: for example, a 5-byte request with head 4 and
// tail 6 gives a length of -5.
QString Middle(const QByteArray& bytes, int from, int cutAtEnd) {
    const int length = int(bytes.size()) - from - cutAtEnd;
    if (length <= 0) return {};
    return FromCp1251(bytes.mid(from, length));
}

}  // namespace

std::optional<int> CommandCodeOf(const QString& text) {
    if (text.size() != 2) return std::nullopt;
    const int high = HexDigitValue(text[0]);
    const int low = HexDigitValue(text[1]);
    if (high < 0 || low < 0) return std::nullopt;
    const int code = high * 16 + low;
    // Codes below 20h are refused, so "1F" gives nothing while "20" gives 32 and "ff" gives 255.
    if (code < 0x20) return std::nullopt;
    return code;
}

CodeParse ParseCommandCodeText(const QString& text) {
    CodeParse parse;
    // Reads at most two characters. "A3" gives 163, complete; "G1" stops at once with 0,
    // incomplete; "A" alone gives 160, complete; an empty text gives 0, complete.
    for (int i = 0; i < 2 && i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) return parse;
        parse.Value += digit << (i == 0 ? 4 : 0);
    }
    parse.Complete = true;
    return parse;
}

ParameterCheck CheckParameterText(const QString& text) {
    ParameterCheck check;
    const QChar outside = FirstCharOutsideCp1251(text);
    if (!outside.isNull()) {
        check.Error =
            QStringLiteral("Текст команды содержит символ \"%1\", которого нет в кодовой странице 1251.").arg(outside);
        return check;
    }
    const QByteArray bytes = ToCp1251Lossy(text);
    for (const char byte : bytes) {
        // Tested on the converted bytes, which the check before has shown to be all in code page
        // 1251.
        if (static_cast<unsigned char>(byte) < 0x20) {
            check.Error = QStringLiteral("Текст команды содержит управляющий символ (код меньше 20h).");
            return check;
        }
    }
    // The length counts bytes after conversion, and this test comes last, so a long text with a
    // bad character reports the character.
    if (bytes.size() > MaxConsoleTextBytes) {
        check.Error = QStringLiteral("Текст команды длиннее %1 байт (%2).").arg(MaxConsoleTextBytes).arg(bytes.size());
        return check;
    }
    check.Bytes = bytes;
    return check;
}

CommandLineColumns SplitCommandLine(const QString& line) {
    CommandLineColumns columns;
    columns.Code = line.left(2);
    // Columns are cut by position with no checks, so a line shorter than MinCommandLineLength
    // gives short or empty fields.
    columns.Password = line.mid(2, 6);
    columns.Separator = line.mid(8, 1);
    columns.Rest = line.mid(9);
    return columns;
}

QByteArray CutTrailingControls(QByteArray line) {
    while (!line.isEmpty() && static_cast<unsigned char>(line.back()) < 0x20)
        line.chop(1);
    return line;
}

QByteArray SentFrameBytes(const DeviceReply& reply) {
    // Takes the request up to its first zero byte, or the whole buffer when there is none.
    return QByteArray(reply.SentFrame, int(qstrnlen(reply.SentFrame, sizeof reply.SentFrame)));
}

QByteArray ReceivedBytes(const DeviceReply& reply) {
    // The recorded length is held between 0 and one less than the buffer size, so a negative or
    // oversized length never reads past the buffer.
    return QByteArray(reply.RawReceived, qBound(0, reply.RawReceivedLength, int(sizeof reply.RawReceived) - 1));
}

QString ConsoleRequestLine(const QString& codeText, const DeviceReply& reply) {
    return QStringLiteral("PC: (") + codeText + QStringLiteral(")") +
           Middle(SentFrameBytes(reply), RequestHeadBytes, RequestTailBytes);
}

QString ConsoleReplyLine(const DeviceReply& reply) {
    // Skips the 01h and the 13-byte tail (04h, six status bytes, 05h, four BCC bytes, 03h), which
    // leaves the length byte through the data.
    return QStringLiteral("FP: ") + Middle(ReceivedBytes(reply), 1, ReplyTailBytes);
}

QString FrameRequestLine(const DeviceReply& reply) {
    // Everything after the leading 01h, with the tail kept.
    return QStringLiteral("PC: ") + Middle(SentFrameBytes(reply), 1, 0);
}

QString FrameReplyLine(const DeviceReply& reply) {
    return QStringLiteral("FP: ") + Middle(ReceivedBytes(reply), 1, 0);
}
