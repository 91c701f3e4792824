/*
 * Runs the registrar's block transfers. ReadFlash and WriteFlash step an address through the
 * range, sending a semicolon-separated request that starts with the password and address, and
 * ReadPackets asks for numbered packets until an empty one. Each reply goes to the Sent hook, and
 * to Shown once it has passed the first check. After each step the loops call Progress, Pump and
 * StopRequested in that order, so a stop ends a transfer only between steps. A default
 * TransferResult means Done.
 */
#include "utilities/DataTransfer.h"

#include <QIODevice>
#include <algorithm>
#include <limits>

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"

namespace {

void Report(const std::function<void(const DeviceReply*)>& hook, const DeviceReply* reply) {
    if (hook) hook(reply);
}

bool StopRequested(const TransferHooks& hooks) {
    return hooks.StopRequested && hooks.StopRequested();
}

void Pump(const TransferHooks& hooks) {
    if (hooks.Pump) hooks.Pump();
}

// A block of 50 bytes read for the last few wanted ones runs past the end: the gauge stops at 100.
int Percent(int64_t done, int64_t total) {
    // Example: 60 of 120 gives 50, and 150 of 120 gives 100. A count of 0 gives 0.
    if (total <= 0 || done <= 0) return 0;
    return done >= total ? 100 : static_cast<int>(done * 100 / total);
}

// The address after a block; a byte count no registrar gives cannot run it past the largest address.
int64_t Advance(int64_t address, int64_t received) {
    // The test compares against the room that is left rather than forming the sum, so the test
    // itself cannot overflow. The address then sticks at the largest value.
    constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
    return received > Largest - address ? Largest : address + received;
}

bool WriteAll(QIODevice& out, const QByteArray& bytes) {
    // A short write, or -1 from a failing device, does not match the size and counts as a failure.
    return out.write(bytes) == bytes.size();
}

}  // namespace

TransferResult ReadFlash(const QByteArray& password, int64_t start, int count, int repeatLimit, QIODevice& out,
                         const TransferHooks& hooks) {
    // The Repeats hook first gets the link's retries made since this read began.
    const int retryBase = GetRetryCount();
    const int64_t end = start + count;
    int64_t address = start;
    // Holds the bytes still wanted. It trims the last block, so bytes the registrar sends past
    // `count` are dropped.
    int64_t wanted = count;
    int repeats = 0;
    while (count > 0 && address < end) {
        const QByteArray text = password + ';' + QByteArray::number(static_cast<qlonglong>(address)) + ';';
        const DeviceReply* reply = nullptr;
        // `attempt` counts the failed tries of this block. On success they are added to `repeats`,
        // which runs over the whole read. With repeatLimit 2, a block is sent at most three times.
        for (int attempt = 0;; ++attempt) {
            reply = SendCommand(0xF1, text);
            Report(hooks.Sent, reply);
            if (hooks.Repeats) hooks.Repeats(GetRetryCount() - retryBase);
            // A missing reply ends the read at once, without a repeat.
            if (IsNoReply(reply)) return {TransferEnd::NoReply, {}, {}};
            Report(hooks.Shown, reply);
            if (OutcomeOf(reply) == ReplyOutcome::Success) {
                repeats += attempt;
                break;
            }
            if (attempt >= repeatLimit) return {TransferEnd::DeviceCode, ErrorCodeOf(reply), {}};
            // Example: after 2 repeats in earlier blocks, the first failure here reports 3.
            if (hooks.Repeats) hooks.Repeats(repeats + attempt + 1);
            Pump(hooks);
            if (StopRequested(hooks)) return {TransferEnd::Stopped, {}, {}};
        }
        // Field 0 carries the byte count and field 1 carries the data.
        if (reply->FieldCount < 2) return {TransferEnd::BadData, ErrorCodeOf(reply), {}};
        const int64_t received = LeadingDecimal64(FieldText(reply, 0));
        // Example: with 30 bytes still wanted and a 50-byte block, 30 are decoded and written. A
        // negative count is clamped to 0 below.
        const int64_t take = std::min(received, wanted);
        const HexBlock block = DecodeFlashBlock(reply->Fields[1], static_cast<int>(std::max<int64_t>(take, 0)));
        // The decoded bytes are written before the completeness check, so the file also keeps a
        // partly decoded block when the read ends with BadData.
        if (!block.Bytes.isEmpty() && !WriteAll(out, block.Bytes)) return {TransferEnd::FileFailed, {}, {}};
        if (!block.Complete) return {TransferEnd::BadData, ErrorCodeOf(reply), {}};
        // A short block has already been written, and the read ends as Done.
        if (received < FlashBlockBytes) break;
        address = Advance(address, received);
        if (hooks.Progress) hooks.Progress(address, Percent(address - start, count));
        Pump(hooks);
        if (StopRequested(hooks)) return {TransferEnd::Stopped, {}, {}};
        wanted -= take;
    }
    return {};
}

TransferResult WriteFlash(const QByteArray& password, int64_t start, int count, QIODevice& in,
                          const TransferHooks& hooks) {
    const int64_t end = start + count;
    int64_t address = start;
    while (count > 0 && address < end) {
        // The last block takes what remains. Example: a count of 120 is sent as 50, 50 and 20
        // bytes.
        const int size = static_cast<int>(std::min<int64_t>(end - address, FlashBlockBytes));
        const QByteArray bytes = in.read(size);
        // A source that runs short, or a read error that returns nothing, ends the write before
        // anything is sent for the block.
        if (bytes.size() < size) return {TransferEnd::FileEnded, {}, {}};
        const QByteArray text = password + ';' + QByteArray::number(static_cast<qlonglong>(address)) + ';' +
                                QByteArray::number(size) + ';' + FlashWriteField(bytes) + ';';
        const DeviceReply* reply = SendCommand(0xF2, text);
        Report(hooks.Sent, reply);
        QString error;
        // Unlike ReadFlash, a write sends each block only once.
        if (!JudgeReplyRecord(reply, error)) return {TransferEnd::Refused, ErrorCodeOf(reply), error};
        Report(hooks.Shown, reply);
        if (OutcomeOf(reply) != ReplyOutcome::Success) return {TransferEnd::DeviceCode, ErrorCodeOf(reply), {}};
        address += size;
        if (hooks.Progress) hooks.Progress(address, Percent(address - start, count));
        Pump(hooks);
        if (StopRequested(hooks)) return {TransferEnd::Stopped, {}, {}};
    }
    return {};
}

TransferResult ReadPackets(const QString& password, QIODevice& out, const TransferHooks& hooks) {
    int64_t received = 0;
    // Every result carries the bytes written so far.
    const auto ended = [&received](TransferEnd end, QString code = {}) {
        TransferResult result{end, std::move(code), {}};
        result.Bytes = received;
        return result;
    };
    // Packets must be numbered 0, 1, 2 and so on. Any other number ends the read as OutOfOrder.
    for (int expected = 0;; ++expected) {
        // The stop check comes before each request, so a stop can end the read before the first
        // packet.
        Pump(hooks);
        if (StopRequested(hooks)) return ended(TransferEnd::Stopped);
        const DeviceReply* reply = ReadDataFromBuf(password);
        Report(hooks.Sent, reply);
        QString error;
        if (!JudgeReplyRecord(reply, error)) {
            TransferResult result = ended(TransferEnd::Refused, ErrorCodeOf(reply));
            result.ErrorText = error;
            return result;
        }
        Report(hooks.Shown, reply);
        if (reply->FieldCount < 1) return ended(TransferEnd::BadData, ErrorCodeOf(reply));
        if (LeadingDecimal(FieldText(reply, 0)) != expected) return ended(TransferEnd::OutOfOrder);
        const char* data = reply->FieldCount > 1 ? reply->Fields[1] : nullptr;
        // A missing or empty data field is the normal end.
        if (data == nullptr || *data == '\0') return ended(TransferEnd::Done);
        const DecodedPacket packet = DecodePacketEscape(data);
        // Nothing from a faulty packet reaches the file.
        if (packet.Fault != PacketFault::None) return ended(TransferEnd::BadData, ErrorCodeOf(reply));
        if (!WriteAll(out, packet.Bytes)) return ended(TransferEnd::FileFailed);
        received += packet.Bytes.size();
        // The percent is 0 because the total size is not known.
        if (hooks.Progress) hooks.Progress(received, 0);
    }
}
