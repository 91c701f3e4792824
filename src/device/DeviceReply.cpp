#include "device/DeviceReply.h"

#include "platform/Cp1251.h"

constinit DeviceReply DeviceReplyInstance{};

QString FieldText(const DeviceReply* reply, int index) {
    // Entries past FieldCount may still point into an earlier reply's data. Most fields a window reads are absent
    // or empty: their empty text is a literal, without any allocation.
    if (reply == nullptr || index < 0 || index >= MaxReplyFields || index >= reply->FieldCount)
        return QStringLiteral("");
    const char* field = reply->Fields[index];
    if (field == nullptr || field[0] == '\0') return QStringLiteral("");
    return FromCp1251(QByteArrayView(field, qstrnlen(field, 300)));
}

QString ErrorCodeOf(const DeviceReply* reply) {
    if (reply == nullptr) return QString("");
    return FromCp1251(QByteArrayView(reply->ErrorCode, qstrnlen(reply->ErrorCode, sizeof reply->ErrorCode)));
}

QString StatusBytesText(const DeviceReply* reply) {
    if (reply == nullptr) return {};
    QString text;
    for (const uint8_t byte : reply->StatusBytes)
        text += QStringLiteral("%1 ").arg(unsigned(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}
