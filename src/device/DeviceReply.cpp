#include "device/DeviceReply.h"

#include "platform/Cp1251.h"

constinit DeviceReply DeviceReplyInstance{};

QString FieldText(const DeviceReply* reply, int index) {
    // Most fields a window reads are absent or empty: their empty text is a literal, without any allocation.
    if (reply == nullptr || index < 0 || index >= MaxReplyFields) return QStringLiteral("");
    const char* field = reply->Fields[index];
    if (field == nullptr || field[0] == '\0') return QStringLiteral("");
    return FromCp1251(QByteArrayView(field, qstrnlen(field, 300)));
}

QString ErrorCodeOf(const DeviceReply* reply) {
    if (reply == nullptr) return QString("");
    return FromCp1251(QByteArrayView(reply->ErrorCode, qstrnlen(reply->ErrorCode, sizeof reply->ErrorCode)));
}
