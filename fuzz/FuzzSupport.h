#pragma once
// What several fuzz targets share: the check that ends a run, a reader that cuts an input into the values a
// target needs, a reply frame with a correct checksum, and the invariants of the reply record.
#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "device/LinkState.h"
#include "device/LinkStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzz {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

// Hands out the input byte by byte; past its end every read gives the same filler, so a target never runs
// short of values and a short input takes the plain path.
class InputBytes {
public:
    InputBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return offset_ >= size_; }
    uint8_t Next(uint8_t filler = 0) { return offset_ < size_ ? data_[offset_++] : filler; }
    // Up to count bytes, fewer when the input ends first.
    QByteArray Take(size_t count) {
        const size_t taken = count < size_ - offset_ ? count : size_ - offset_;
        QByteArray bytes(reinterpret_cast<const char*>(data_ + offset_), qsizetype(taken));
        offset_ += taken;
        return bytes;
    }
    QByteArray Rest() { return Take(size_ - offset_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// The largest reply frame: 01h LEN SEQ CMD, a code, ';', data up to FFh - 30h bytes, 04h, six status bytes, 05h,
// the checksum and 03h.
inline constexpr size_t MaxReplyFrameSize = 1 + 3 + 19 + 1 + (0xFF - 0x30) + 1 + 6 + 1 + 4 + 1;

// A reply frame with a correct checksum around the code (up to 19 bytes) and the data (up to CFh bytes), written
// into out (MaxReplyFrameSize bytes); returns its length. Status bytes of 80h carry no status bit.
inline size_t BuildReplyFrame(char* out, uint8_t seqByte, QByteArrayView code, QByteArrayView data,
                              uint8_t status = 0x80) {
    const size_t codeLength = size_t(qMin<qsizetype>(code.size(), 19));
    const size_t dataLength = size_t(qMin<qsizetype>(data.size(), 0xFF - 0x30));
    size_t at = 0;
    out[at++] = char(Soh);
    out[at++] = char(0x30 + dataLength);
    out[at++] = char(seqByte);
    out[at++] = char(0x21);
    if (codeLength > 0) std::memcpy(out + at, code.data(), codeLength);
    at += codeLength;
    out[at++] = ';';
    if (dataLength > 0) std::memcpy(out + at, data.data(), dataLength);
    at += dataLength;
    out[at++] = char(StatusMark);
    std::memset(out + at, char(status), 6);
    at += 6;
    out[at++] = char(ChecksumMark);
    uint32_t sum = 0;
    for (size_t i = 1; i < at; ++i)
        sum += uint8_t(out[i]);
    uint8_t bcc[4];
    EncodeChecksum(uint16_t(sum), bcc);
    std::memcpy(out + at, bcc, 4);
    at += 4;
    out[at++] = char(Etx);
    return at;
}

inline QByteArray ReplyFrame(uint8_t seqByte, QByteArrayView code, QByteArrayView data) {
    char frame[MaxReplyFrameSize];
    return QByteArray(frame, qsizetype(BuildReplyFrame(frame, seqByte, code, data)));
}

inline bool InsideDataText(const char* p) {
    const char* begin = Receiver().DataText;
    return p >= begin && p < begin + DataTextSize;
}

// Every invariant of the reply record. Reading a field as text depends on the input only through that field's
// pointer, which is checked for all of them: the fields the record carries and the first one past them are read
// each time, all twenty when allFields is set, so that a check after every frame stays cheap.
inline void CheckReplyRecord(bool allFields) {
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

// A fresh link state whose exchanges talk over this stream alone, in one series of emptyWaits empty waits. The
// stream never blocks; the long slices keep the exchange's own deadline out of every run.
inline void TalkOver(LinkStream& stream, int emptyWaits) {
    Timings().WaitSliceMs = 600000;
    Timings().WaitsPerSeries = emptyWaits;
    Timings().ReplySeries = 1;
    ResetDeviceLinkState();
    DeviceLink link;
    link.Stream = &stream;
    SetDeviceLink(link);
}

}  // namespace fuzz
