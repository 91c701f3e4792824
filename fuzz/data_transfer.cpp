// The fiscal memory read and write loops and the packet read of a data source against a registrar whose every
// answer the input chooses: silence, a NAK, junk, or a frame of the request's SEQ with an arbitrary or a fitting
// code and data, through the real exchange. Every loop ends, asks only for addresses inside its range, writes
// no more than it was asked for, and reports progress inside its range.
#include "FuzzSupport.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "device/LinkState.h"
#include "device/LinkStream.h"
#include "device/PacketData.h"
#include "utilities/DataTransfer.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using fuzz::Check;
using fuzz::InputBytes;

// TalkOver gets this as one series of two empty waits, so every request that stays unanswered ends
// after two silent reads.
constexpr int EmptyWaits = 2;

// Sets bit 40h on NUL, Soh, Etx and Nak bytes so that data copied into a reply frame cannot end or
// restart it early; ';' is left alone, so such data may split into extra fields.
QByteArray FrameSafe(QByteArray bytes) {
    for (char& byte : bytes)
        if (byte == '\0' || byte == char(Soh) || byte == char(Etx) || byte == char(Nak)) byte = char(byte | 0x40);
    return bytes;
}

// The registrar: answers each request as the input says, in reads the input cuts.
class AnsweringRegistrar final : public LinkStream {
public:
    explicit AnsweringRegistrar(InputBytes& input) : input_(input) {}

    // Requests counts every write; the address bounds start at the opposite extremes so that the
    // first address recorded sets both.
    int Requests = 0;
    int64_t LowestAddress = INT64_MAX;
    int64_t HighestAddress = INT64_MIN;
    int PacketNumber = 0;

    // Never blocks: data is only reported while an answer is still pending.
    bool WaitForData(int) override { return !pending_.isEmpty(); }
    int Read(void* buffer, int count) override { return ReadWithin(buffer, count, 0); }
    // No stale bytes are ever waiting before a request.
    int ReadPending(void*, int) override { return 0; }
    // An empty pending answer reads as a silent wait (-1). Otherwise the read size is 1 to 128
    // bytes; once the input ends the filler FFh gives 1 + 255 % 128 = 128.
    int ReadWithin(void* buffer, int count, int) override {
        if (pending_.isEmpty()) return -1;
        const int taken = qMin(count, qMin(int(pending_.size()), 1 + input_.Next(0xFF) % 128));
        std::memcpy(buffer, pending_.constData(), size_t(taken));
        pending_.remove(0, taken);
        return taken;
    }
    // Takes SEQ and the command code from bytes 2 and 3, and splits the body between byte 4 and
    // the last seven bytes on ';'. For F1h and F2h the second field is the address; toLongLong
    // gives 0 on text that is not a number.
    int Write(const void* buffer, int count) override {
        ++Requests;
        const QByteArrayView frame(static_cast<const char*>(buffer), count);
        const uint8_t seqByte = uint8_t(frame[2]);
        const uint8_t code = uint8_t(frame[3]);
        const QList<QByteArray> fields = frame.sliced(4, count - 4 - 7).toByteArray().split(';');
        if ((code == 0xF1 || code == 0xF2) && fields.size() > 1) {
            const int64_t address = fields[1].toLongLong();
            LowestAddress = qMin(LowestAddress, address);
            HighestAddress = qMax(HighestAddress, address);
        }
        // Replaces any answer the exchange left unread, so one request never sees another
        // request's answer.
        pending_ = Answer(seqByte, code);
        return count;
    }

private:
    QByteArray Answer(uint8_t seqByte, uint8_t code) {
        // With filler 0, an exhausted input makes every answer silence (case 0), which ends each
        // loop.
        const uint8_t how = input_.Next(0);
        const QByteArray errorCode = how & 0x80 ? FrameSafe(input_.Take(4)) : QByteArray("0000");
        switch (how % 8) {
            case 0:
                return {};  // silence
            case 1:
                return QByteArray(1, char(Nak));
            case 2:
                return input_.Take(input_.Next() % 32);
            case 3:
                return fuzz::ReplyFrame(seqByte, errorCode, FrameSafe(input_.Take(input_.Next() % 160)));
            default:
                return fuzz::ReplyFrame(seqByte, errorCode, FittingData(code, how));
        }
    }

    // Data of the shape the command's answer has, with the input's numbers in it.
    QByteArray FittingData(uint8_t code, uint8_t how) {
        if (code == 0xF1) {
            // Each byte becomes two upper-case hex digits; OR-ing 100h keeps a leading zero, e.g.
            // 05h gives "105", then "05".
            const int received = how & 0x40 ? FlashBlockBytes : input_.Next() % 60;
            QByteArray hex;
            for (int i = 0; i < received; ++i)
                hex += QByteArray::number(input_.Next(0x5A) | 0x100, 16).right(2).toUpper();
            if (how & 0x20) hex = FrameSafe(input_.Take(input_.Next() % 120));
            // Bit 10h claims a count, possibly huge, that need not match the hex sent.
            return QByteArray::number(how & 0x10 ? int64_t(input_.Next()) << (input_.Next() % 64) : received) + ';' +
                   hex + ';';
        }
        if (code == 0xE8) {
            // Bit 40h numbers packets in order; otherwise the number is an arbitrary byte. ';' in
            // the text becomes ':' so the text stays one field.
            const int number = how & 0x40 ? PacketNumber++ : input_.Next();
            return QByteArray::number(number) + ';' + FrameSafe(input_.Take(input_.Next() % 64)).replace(';', ':') +
                   ';';
        }
        return {};
    }

    InputBytes& input_;
    QByteArray pending_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputBytes input(data, size);
    AnsweringRegistrar registrar(input);
    fuzz::TalkOver(registrar, EmptyWaits);

    const uint8_t shape = input.Next();
    // The shift of up to 39 bits puts start addresses well past 32 bits.
    const int64_t start = int64_t(input.Next()) << (input.Next() % 40);
    // The count is 0 to 65535, built from two input bytes.
    const int count = int(input.Next() | input.Next() << 8);
    const int repeatLimit = input.Next() % 4;
    const int stopAfter = input.Next();
    int steps = 0;
    TransferHooks hooks;
    hooks.Progress = [&](int64_t position, int percent) {
        Check(percent >= 0 && percent <= 100);
        if (shape % 3 != 2) Check(position > start);
    };
    hooks.Sent = [&](const DeviceReply* reply) { Check(reply == &TheDeviceReply()); };
    hooks.Pump = [&] { ++steps; };
    // A stopAfter of 0 sets no stop hook at all.
    if (stopAfter != 0) hooks.StopRequested = [&] { return steps >= stopAfter; };

    QBuffer file;
    switch (shape % 3) {
        case 0: {
            Check(file.open(QIODevice::WriteOnly));
            ReadFlash("482917", start, count, repeatLimit, file, hooks);
            Check(file.data().size() <= qMax(count, 0));
            break;
        }
        case 1: {
            QByteArray source = input.Take(size_t(input.Next()) * 4);
            file.setData(source);
            Check(file.open(QIODevice::ReadOnly));
            WriteFlash("482917", start, count, file, hooks);
            // At most one request per block, rounded up: for example, FlashBlockBytes + 1 bytes
            // allows two requests.
            Check(registrar.Requests <= (count + FlashBlockBytes - 1) / FlashBlockBytes);
            break;
        }
        default: {
            Check(file.open(QIODevice::WriteOnly));
            ReadPackets(QStringLiteral("482917"), file, hooks);
            Check(file.data().size() <= qint64(registrar.Requests) * MaxPacketBytes);
            break;
        }
    }
    // The packet shape sends no F1h or F2h requests. When nothing was asked for, the bounds keep
    // their extremes, which would fail the check.
    if (shape % 3 != 2 && registrar.Requests > 0) {
        Check(registrar.LowestAddress >= start);
        Check(registrar.HighestAddress < start + count);
    }
    // The link holds a pointer to the local registrar, so it is cleared before the registrar goes
    // out of scope.
    SetDeviceLink({});
    return 0;
}
