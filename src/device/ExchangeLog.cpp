#include "device/ExchangeLog.h"

#include "device/Exchange.h"
#include "device/LinkState.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/FileAccess.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>

namespace {

constexpr qsizetype MaxLogFileNameLength = 299;

// Text files of the program end their lines in CRLF.
constexpr char LineBreak[] = "\r\n";

// The end of the field that starts at start: its ';', or end when it has none before end.
qsizetype FieldEnd(QByteArrayView bytes, qsizetype start, qsizetype end) {
    const qsizetype semicolon = bytes.sliced(start, end - start).indexOf(';');
    return semicolon < 0 ? end : start + semicolon;
}

bool HasSecretReplyField(int code) {
    for (const SecretField& secret : SecretFields)
        if ((secret.Code == AnyCommand || secret.Code == code) && secret.Side == SecretSide::Reply) return true;
    return false;
}

// The fields of a request's parameter text or of a reply's data part, each secret one of that side replaced by
// "***"; a last field without its ';' is masked as well.
QByteArray MaskedFields(int code, SecretSide side, QByteArrayView text) {
    QByteArray masked;
    masked.reserve(text.size() + 8);
    int field = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        const bool terminated = end >= 0;
        if (!terminated) end = text.size();
        if (IsSecretField(code, side, field))
            masked.append(MaskedSecret);
        else
            masked.append(text.sliced(start, end - start));
        if (terminated) masked.append(';');
        start = end + 1;
        ++field;
    }
    return masked;
}

// One reply frame, from its 01h up to the next 01h or the end of the bytes, with its secret fields masked. The
// data part follows the error code's ';' and runs for LEN - 30h bytes up to the 04h; in a frame too broken to
// say that, it runs to the first 04h or to the end, so that a secret is masked rather than shown.
QByteArray MaskedReplyFrame(int code, QByteArrayView frame) {
    constexpr qsizetype ErrorCodeStart = 4;  // 01h, LEN, SEQ, CMD
    const qsizetype size = frame.size();
    if (size <= ErrorCodeStart) return frame.toByteArray();
    const qsizetype errorEnd = FieldEnd(frame, ErrorCodeStart, size);
    if (errorEnd >= size) return frame.toByteArray();
    const qsizetype dataStart = errorEnd + 1;
    const qsizetype declaredEnd = dataStart + (int(uint8_t(frame[1])) - 0x30);
    qsizetype dataEnd = size;
    if (declaredEnd >= dataStart && declaredEnd < size && frame[declaredEnd] == '\x04') {
        dataEnd = declaredEnd;
    } else if (const qsizetype mark = frame.sliced(dataStart).indexOf('\x04'); mark >= 0) {
        dataEnd = dataStart + mark;
    }
    return frame.first(dataStart).toByteArray() +
           MaskedFields(code, SecretSide::Reply, frame.sliced(dataStart, dataEnd - dataStart)) +
           frame.sliced(dataEnd).toByteArray();
}

}  // namespace

bool IsSecretField(int code, SecretSide side, int field) {
    for (const SecretField& secret : SecretFields)
        if ((secret.Code == AnyCommand || secret.Code == code) && secret.Side == side && secret.Field == field)
            return true;
    return false;
}

QByteArray MaskedParameterText(int code, QByteArrayView text) {
    return MaskedFields(code, SecretSide::Request, text);
}

QByteArray MaskedReplyBytes(int code, QByteArrayView raw) {
    if (!HasSecretReplyField(code)) return raw.toByteArray();
    QByteArray masked;
    masked.reserve(raw.size());
    qsizetype frame = raw.indexOf('\x01');
    masked.append(raw.first(frame < 0 ? raw.size() : frame));
    while (frame >= 0) {
        const qsizetype next = raw.indexOf('\x01', frame + 1);
        const qsizetype end = next < 0 ? raw.size() : next;
        masked.append(MaskedReplyFrame(code, raw.sliced(frame, end - frame)));
        frame = next;
    }
    return masked;
}

QByteArray LogTimestamp() {
    const LocalTime t = GetLocalTime();
    return FormatC("%2d-%02d-%4d %2d:%02d:%02d", t.Day, t.Month, t.Year, t.Hour, t.Minute, t.Second);
}

bool SetLogFileName(const QString& name) {
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) return false;
    LinkState().LogFileName = name.left(MaxLogFileNameLength);
    return true;
}

QString ExchangeLogPath() {
    const ExchangeState& state = LinkState();
    if (state.LogFileName.isEmpty()) return {};
    if (!state.LogFilePath.isEmpty()) return state.LogFilePath;
    return QDir::currentPath() + u'/' + state.LogFileName;
}

QString ExchangeLogProblem() {
    const QString path = ExchangeLogPath();
    return path.isEmpty() ? QString() : ProblemAppendingToFile(path);
}

void WriteLogEntry(QByteArrayView header, QByteArrayView data) {
    ExchangeState& state = LinkState();
    if (state.LogFileName.isEmpty() || header.isEmpty()) return;
    // The log stays where its first entry went for the rest of the run.
    if (state.LogFilePath.isEmpty()) state.LogFilePath = ExchangeLogPath();
    QFile file(state.LogFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const QByteArray timestamp = LogTimestamp();
    QByteArray entry;
    if (!data.isEmpty()) {
        entry = ";" + timestamp + "  " + header.toByteArray() + LineBreak + data.toByteArray() + LineBreak;
    } else {
        entry = ToCp1251Lossy(QString::fromUtf8(";Конец Сеанса   ")) + timestamp + " " + LineBreak;
    }
    file.write(entry);
    file.close();
}
