#include "device/ExchangeLog.h"

#include "device/Exchange.h"
#include "device/LinkState.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>

namespace {

constexpr qsizetype MaxLogFileNameLength = 299;

bool IsSecretField(int code, int field) {
    if (field == 0) return true;
    switch (code) {
        case 0x2B:
            return field >= 1 && field <= 3;
        case 0x2F:
            return field == 2;
        case 0x35:
            return field == 1;
        case 0xBA:  // the WiFi key
            return field == 4;
        default:
            return false;
    }
}

// Text files of the program end their lines in CRLF.
constexpr char LineBreak[] = "\r\n";

}  // namespace

QByteArray MaskedParameterText(int code, QByteArrayView text) {
    QByteArray masked;
    masked.reserve(text.size() + 8);
    int field = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        const bool terminated = end >= 0;
        if (!terminated) end = text.size();
        if (IsSecretField(code, field))
            masked.append(MaskedSecret);
        else
            masked.append(text.sliced(start, end - start));
        if (terminated) masked.append(';');
        start = end + 1;
        ++field;
    }
    return masked;
}

QByteArray MaskedReplyBytes(int code, QByteArrayView raw) {
    // Only the WiFi read brings a secret back: its key in field 3 of the data part.
    constexpr int SecretReplyCode = 0xBB;
    constexpr int SecretReplyField = 3;
    constexpr qsizetype DataOffset = 9;  // 01h, LEN, SEQ, CMD, four error-code digits and ';'
    QByteArray bytes = raw.toByteArray();
    const qsizetype frame = bytes.indexOf('\x01');
    if (code != SecretReplyCode || frame < 0 || frame + DataOffset > bytes.size()) return bytes;
    const qsizetype dataStart = frame + DataOffset;
    qsizetype dataEnd = bytes.indexOf('\x04', dataStart);
    if (dataEnd < 0) dataEnd = bytes.size();
    qsizetype start = dataStart;
    for (int field = 0; field < SecretReplyField && start < dataEnd; ++field) {
        const qsizetype semicolon = bytes.indexOf(';', start);
        start = semicolon < 0 || semicolon >= dataEnd ? dataEnd : semicolon + 1;
    }
    if (start >= dataEnd) return bytes;
    qsizetype end = bytes.indexOf(';', start);
    if (end < 0 || end > dataEnd) end = dataEnd;
    return bytes.replace(start, end - start, MaskedSecret);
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

void WriteLogEntry(QByteArrayView header, QByteArrayView data) {
    ExchangeState& state = LinkState();
    if (state.LogFileName.isEmpty() || header.isEmpty()) return;
    // The log stays where its first entry went for the rest of the run.
    if (state.LogFilePath.isEmpty()) state.LogFilePath = QDir::currentPath() + u'/' + state.LogFileName;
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
