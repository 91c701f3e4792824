#include "device/ReplyDecoder.h"

#include "device/CommandCatalogue.h"
#include "device/DeviceReply.h"
#include "device/LinkState.h"

#include <cstring>

namespace {

constexpr int ReplyTextSize = 256;
char ReplyTextBuffer[ReplyTextSize] = {};
const char EmptyText[] = "";

struct StatusBitSource {
    int Byte;
    int Bit;
};

// StatusFlags bit k comes from status byte Byte, bit Bit; {-1, -1} for bits that are never set.
constexpr StatusBitSource StatusBitMap[29] = {
    {0, 0}, {0, 1}, {0, 2}, {0, 4}, {1, 0},   {1, 1},   {1, 2},   {1, 3}, {1, 4}, {2, 0},
    {2, 3}, {2, 5}, {1, 5}, {4, 2}, {5, 5},   {-1, -1}, {4, 0},   {4, 4}, {5, 0}, {5, 2},
    {4, 3}, {5, 1}, {5, 3}, {5, 4}, {-1, -1}, {-1, -1}, {-1, -1}, {0, 5}, {4, 5},
};

void SetFieldsEmpty(DeviceReply& reply, const char* emptyText) {
    reply.FieldCount = 0;
    reply.Fields[0] = emptyText;
    for (int i = 1; i < MaxReplyFields; ++i)
        reply.Fields[i] = nullptr;
}

// The text rule of the sent command code, applied in place to a text of at least two characters.
void ApplyTextRule(int code, char* text, int capacity) {
    const int length = int(qstrnlen(text, size_t(capacity)));
    if (length < 2) return;
    switch (code) {
        case 0x32:
        case 0x35:
            if (length + 1 < capacity) {
                std::memmove(text + 2, text + 1, size_t(length));  // the rest and its terminator
                text[1] = ',';
            }
            break;
        case 0x3E:
            // A text of exactly eight characters stays as it is.
            if (length > 8) text[8] = ',';
            break;
        case 0x5A:
            for (int i = 0; i < length && i < 20; ++i)
                if (text[i] == ' ') text[i] = ',';
            break;
        default:
            break;
    }
}

// Splits a non-empty data text in place at ';': a trailing ';' is cut off first, and again from the text
// that follows each split, while a ';' that ends a text without a split stays ('a;;' is the one field 'a;').
// A data part of more than MaxReplyFields fields keeps the rest of its text, separators included, in the
// last field, so nothing is lost and no entry is overrun.
void SplitFields(DeviceReply& reply, char* text) {
    SetFieldsEmpty(reply, text);
    int length = int(std::strlen(text));
    if (length > 0 && text[length - 1] == ';') text[--length] = '\0';
    int count = 1;
    for (int i = 0; i + 1 < length && count < MaxReplyFields; ++i) {
        if (text[i] != ';') continue;
        text[i] = '\0';
        reply.Fields[count++] = text + i + 1;
        if (length - 1 > i && text[length - 1] == ';') text[--length] = '\0';
    }
    reply.FieldCount = count;
}

}  // namespace

uint32_t StatusBitsOf(const uint8_t statusBytes[6]) {
    uint32_t flags = 0;
    for (int bit = 0; bit < 29; ++bit) {
        const StatusBitSource source = StatusBitMap[bit];
        if (source.Byte >= 0 && (statusBytes[source.Byte] >> source.Bit) & 1u) flags |= 1u << bit;
    }
    return flags;
}

int DecodeReply() {
    ReceiverRecord& rx = Receiver();
    DeviceReply& reply = TheDeviceReply();

    if (rx.EtxSeen && rx.ReceivedBcc != rx.RxSum) rx.ReceiveErrorMarks |= MarkChecksum;

    uint32_t flags = 0;
    if (!rx.EtxSeen)
        flags = NoReply;
    else if (rx.ReceiveErrorMarks & MarkNak)
        flags = NakReceived;
    else if (rx.ReceiveErrorMarks & (MarkChecksum | MarkEarlyEnd))
        flags = ChecksumMismatch;
    else
        flags = StatusBitsOf(rx.StatusBuffer);

    reply.CommandName = CommandNameOf(reply.SentCommandCode);
    reply.RequestText = LinkState().LastParameterText;
    reply.StatusFlags = flags;
    reply.NotSent = NotSentReason::None;
    reply.ChecksumError = flags == ChecksumMismatch ? 1 : 0;

    if (flags == NoReply) {
        std::memset(reply.StatusBytes, 0, sizeof reply.StatusBytes);
        reply.ErrorCode[0] = '\0';
        ReplyTextBuffer[0] = '\0';
        reply.ReplyText = ReplyTextBuffer;
        SetFieldsEmpty(reply, EmptyText);
        return reply.FieldCount;
    }

    for (int i = 0; i < 6; ++i)
        reply.StatusBytes[i] = uint8_t(rx.StatusBuffer[i] & 0x7F);

    rx.DataText[DataTextSize - 1] = '\0';
    qstrncpy(ReplyTextBuffer, rx.DataText, ReplyTextSize);
    reply.ReplyText = ReplyTextBuffer;

    ApplyTextRule(reply.SentCommandCode, rx.DataText, DataTextSize);

    rx.ErrorText[ErrorTextSize - 1] = '\0';
    qstrncpy(reply.ErrorCode, rx.ErrorText, sizeof reply.ErrorCode);

    if (rx.DataText[0] == '\0')
        SetFieldsEmpty(reply, rx.DataText);
    else
        SplitFields(reply, rx.DataText);
    return reply.FieldCount;
}

void ReportNoReply(int code) {
    DeviceReply& reply = TheDeviceReply();
    reply.SentCommandCode = code;
    reply.StatusFlags = NoReply;
    reply.NotSent = NotSentReason::None;
    reply.ChecksumError = 0;
    reply.CommandName = CommandNameOf(code);
    reply.RequestText = EmptyText;
    ReplyTextBuffer[0] = '\0';
    reply.ReplyText = ReplyTextBuffer;
    reply.ErrorCode[0] = '\0';
    std::memset(reply.StatusBytes, 0, sizeof reply.StatusBytes);
    reply.SentFrame[0] = '\0';
    reply.RawReceivedLength = 0;
    reply.RawReceived[0] = '\0';
    SetFieldsEmpty(reply, EmptyText);
}

void ReportNotSent(int code, NotSentReason reason) {
    ReportNoReply(code);
    DeviceReply& reply = TheDeviceReply();
    reply.StatusFlags = RequestNotSent;
    reply.NotSent = reason;
}
