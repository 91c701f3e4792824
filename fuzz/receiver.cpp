// Arbitrary bytes through the frame receiver and the reply decoder, in reads of arbitrary sizes, after a
// request of arbitrary code: nothing may overrun, and every decoded record must keep its invariants.
#include "device/Receiver.h"
#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/ExchangeLog.h"
#include "device/Frame.h"
#include "device/LinkState.h"
#include "device/ReplyDecoder.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool InsideDataText(const char* p) {
    const char* begin = Receiver().DataText;
    return p >= begin && p < begin + DataTextSize;
}

// Every record's invariants. Reading a field as text depends on the input only through that field's pointer,
// which is checked above for all of them: the fields the record carries and the first one past them are read
// for every record, all twenty once per input (allFields), so the per-frame check stays cheap.
void CheckRecord(bool allFields) {
    const DeviceReply& reply = TheDeviceReply();
    const uint32_t frameBits = reply.StatusFlags & (ChecksumMismatch | NakReceived | NoReply);
    Check(frameBits == 0 || frameBits == ChecksumMismatch || frameBits == NakReceived || frameBits == NoReply);
    if (frameBits != 0) Check(reply.StatusFlags == frameBits);
    Check((reply.StatusFlags & 0xE0008000u) == 0);
    Check(reply.ChecksumError == (frameBits == ChecksumMismatch ? 1 : 0));
    Check(reply.FieldCount >= 0 && reply.FieldCount <= MaxReplyFields);
    for (int i = 0; i < MaxReplyFields; ++i) {
        const char* field = reply.Fields[i];
        if (i < reply.FieldCount || i == 0) {
            Check(field != nullptr);
            if (InsideDataText(field))
                Check(std::memchr(field, 0, size_t(Receiver().DataText + DataTextSize - field)) != nullptr);
            else
                Check(field[0] == '\0');
        } else {
            Check(field == nullptr);
        }
    }
    Check(std::memchr(reply.ErrorCode, 0, sizeof reply.ErrorCode) != nullptr);
    Check(reply.ReplyText != nullptr && std::strlen(reply.ReplyText) <= 255);
    Check(reply.CommandName != nullptr && reply.RequestText != nullptr);
    Check(reply.RawReceivedLength >= 0 && reply.RawReceivedLength <= 299);
    Check(reply.RawReceived[reply.RawReceivedLength] == '\0');
    for (uint8_t b : reply.StatusBytes)
        Check((b & 0x80) == 0);
    const int readFields = allFields ? MaxReplyFields : qMin(reply.FieldCount + 1, MaxReplyFields);
    for (int i = 0; i < readFields; ++i)
        Check(!FieldText(&reply, i).isNull());

    QString text;
    const bool success = DecodeDeviceError(reply, text);
    if (success)
        Check(frameBits == 0 && std::strcmp(reply.ErrorCode, "0000") == 0 && text.isEmpty());
    else
        Check(frameBits == 0 || !text.isEmpty());
}

// A reply frame with a correct checksum around arbitrary bytes (four of them as the error code, the rest as
// data), so that the decoder's splitting and text rules see arbitrary data of frames that pass. Built in place in
// one buffer of the largest frame's size: the run's time goes into the receiver, not into the heap.
QByteArrayView WellFormedFrame(uint8_t seq, const uint8_t* data, size_t size) {
    static char frame[1 + 3 + 4 + 1 + (0xFF - 0x30) + 1 + 6 + 1 + 4 + 1];
    const size_t codeLength = qMin<size_t>(size, 4);
    const size_t dataLength = qMin<size_t>(size - codeLength, 0xFF - 0x30);
    size_t at = 0;
    frame[at++] = char(0x01);
    frame[at++] = char(0x30 + dataLength);
    frame[at++] = char(0x20 | seq);
    frame[at++] = char(0x21);
    std::memcpy(frame + at, data, codeLength);
    at += codeLength;
    frame[at++] = ';';
    if (dataLength > 0) std::memcpy(frame + at, data + codeLength, dataLength);
    at += dataLength;
    frame[at++] = char(0x04);
    std::memset(frame + at, char(0x80 | seq), 6);
    at += 6;
    frame[at++] = char(0x05);
    uint32_t sum = 0;
    for (size_t i = 1; i < at; ++i)
        sum += uint8_t(frame[i]);
    uint8_t bcc[4];
    EncodeChecksum(uint16_t(sum), bcc);
    std::memcpy(frame + at, bcc, 4);
    at += 4;
    frame[at++] = char(0x03);
    return {frame, qsizetype(at)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    ResetDeviceLinkState();
    const int code = data[0];
    const size_t firstRead = data[1];
    const uint8_t shape = data[2];
    data += 3;
    size -= 3;
    if (shape & 1) {
        const QByteArrayView framed = WellFormedFrame(uint8_t(shape >> 1), data, size);
        data = reinterpret_cast<const uint8_t*>(framed.data());
        size = size_t(framed.size());
    }

    // The request side: framing and the log's masking take the same bytes as a parameter text.
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(qMin<size_t>(size, 230)));
    const QByteArray frame = RequestFrame(code, uint8_t(size), text);
    Check(frame.isEmpty() == (text.size() > MaxParameterTextLength));
    const QByteArray masked = MaskedParameterText(code, text);
    Check(masked.count(';') == text.count(';'));

    TheDeviceReply().SentCommandCode = code;
    PrepareReceiverForSend();
    size_t offset = 0;
    size_t chunk = firstRead == 0 ? size : firstRead;
    while (offset < size) {
        const size_t count = qMin(chunk, size - offset);
        LoadReceiveBuffer(QByteArrayView(reinterpret_cast<const char*>(data + offset), qsizetype(count)));
        offset += count;
        while (ReceiveNextByte() == 1) {
            Check(Receiver().RxState < RxStateCount);
            Check(Receiver().ErrorTextIndex >= 0 && Receiver().ErrorTextIndex < ErrorTextSize);
            if (Receiver().FrameComplete) {
                DecodeReply();
                CheckRecord(false);
                Receiver().FrameComplete = 0;
                PrepareReceiverForSend();
            }
        }
        chunk = chunk * 3 % 97 + 1;
    }
    DecodeReply();
    CheckRecord(true);
    return 0;
}
