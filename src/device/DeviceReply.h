#pragma once
#include <QString>
#include <cstdint>

// StatusFlags bits that judge the frame itself; at most one of them is set, and the status bits only when
// none is. Windows test NoReply before they read anything else.
constexpr uint32_t ChecksumMismatch = 1u << 24;
constexpr uint32_t NakReceived = 1u << 25;
constexpr uint32_t NoReply = 1u << 26;

constexpr int MaxReplyFields = 20;

// The one reply record: every exchange overwrites it and every command function returns its address.
// Texts are code page 1251 bytes, NUL-terminated, and stay valid until the next exchange starts.
struct DeviceReply {
    int32_t FieldCount = 0;
    int32_t SentCommandCode = 0;
    uint32_t StatusFlags = 0;
    const char* CommandName = nullptr;        // catalogue name of the sent code, or "Неверная команда"
    const char* RequestText = nullptr;        // the parameter text of the request
    const char* ReplyText = nullptr;          // the whole data part as received, at most 255 bytes
    char ErrorCode[20] = {};                  // empty when no frame of this exchange brought one (a missing reply,
                                              // a bare NAK): no earlier code can pass for this one
    const char* Fields[MaxReplyFields] = {};  // the data part split at ';'; null past the last field
    uint8_t StatusBytes[6] = {};              // bit 7 cleared
    char SentFrame[300] = {};                 // the request frame as sent, up to its 03h
    char RawReceived[300] = {};               // bytes received in the exchange but SYN, from after the last frame
                                              // dropped as not being the answer; at most 299
    int32_t RawReceivedLength = 0;            // RawReceived may hold zero bytes of its own
    uint8_t ChecksumError = 0;
};

// The record itself (static storage for the whole run).
extern DeviceReply DeviceReplyInstance;
inline DeviceReply& TheDeviceReply() {
    return DeviceReplyInstance;
}

// Field n of a reply as text: empty for a null reply, a field past FieldCount, or a null entry.
QString FieldText(const DeviceReply* reply, int index);
// The error code as text ("" for a null reply).
QString ErrorCodeOf(const DeviceReply* reply);
// Whether the reply is missing altogether: a null record or the NoReply bit.
inline bool IsNoReply(const DeviceReply* reply) {
    return reply == nullptr || (reply->StatusFlags & NoReply) != 0;
}
