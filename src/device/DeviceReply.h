#pragma once
#include <QString>
#include <cstdint>

// StatusFlags bits that judge the frame itself; at most one of them is set, and the status bits only when
// none is. Windows test NoReply before they read anything else.
constexpr uint32_t ChecksumMismatch = 1u << 24;
constexpr uint32_t NakReceived = 1u << 25;
constexpr uint32_t NoReply = 1u << 26;
// The request never went out: the command layer or the exchange refused it. Set alone, like the bits above;
// NotSent of the record says why. Nothing of an earlier reply is left in the record.
constexpr uint32_t RequestNotSent = 1u << 27;

// Why a request was refused before it went out.
enum class NotSentReason : uint8_t {
    None,
    TextTooLong,      // the whole parameter text is longer than a request frame carries
    TextNotSendable,  // a character without a byte in code page 1251, or a zero character that would cut it short
    ValuesRefused,    // a value the command cannot take (a line number, a payment type, a code of the wrong length)
};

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
    NotSentReason NotSent = NotSentReason::None;  // set with RequestNotSent
};

// The record itself (static storage for the whole run).
extern DeviceReply DeviceReplyInstance;
inline DeviceReply& TheDeviceReply() {
    return DeviceReplyInstance;
}

// Field n of a reply as text: empty for a null reply, a field past FieldCount, or a null entry.
QString FieldText(const DeviceReply* reply, int index);
// The six status bytes, each as two upper-case hexadecimal digits followed by a blank; empty for no record.
QString StatusBytesText(const DeviceReply* reply);
// The error code as text ("" for a null reply).
QString ErrorCodeOf(const DeviceReply* reply);
// Whether the reply is missing altogether: a null record or the NoReply bit.
inline bool IsNoReply(const DeviceReply* reply) {
    return reply == nullptr || (reply->StatusFlags & NoReply) != 0;
}
// Whether the request of this record was refused and never reached the registrar.
inline bool IsNotSent(const DeviceReply* reply) {
    return reply != nullptr && (reply->StatusFlags & RequestNotSent) != 0;
}
