#include "device/DeviceReply.h"

#include "platform/Cp1251.h"

constinit DeviceReply DeviceReplyInstance{};

QString FieldText(const DeviceReply* reply, int index) {
    // Entries past FieldCount may still point into an earlier reply's data.
    if (reply == nullptr || index < 0 || index >= MaxReplyFields || index >= reply->FieldCount) return QString("");
    const char* field = reply->Fields[index];
    if (field == nullptr) return QString("");
    return FromCp1251(QByteArrayView(field, qstrnlen(field, 300)));
}

QString ErrorCodeOf(const DeviceReply* reply) {
    if (reply == nullptr) return QString("");
    return FromCp1251(QByteArrayView(reply->ErrorCode, qstrnlen(reply->ErrorCode, sizeof reply->ErrorCode)));
}
