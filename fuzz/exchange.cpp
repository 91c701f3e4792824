// Whole exchanges over a stream the input scripts: stale bytes before the request, then the peer's answer as
// pieces (junk, SYN, NAK, frames of another SEQ, the answer itself, silence, a closed peer, a reset) in reads of
// arbitrary sizes. The request goes out as its frame, the record keeps its invariants, nothing waits on real
// time, and an answer that comes after nothing but SYN bytes, frames of another SEQ and fewer silent waits than
// allowed is taken with its error code, however the reads cut it.
#include "device/Exchange.h"
#include "FuzzSupport.h"
#include "device/Frame.h"
#include "device/LinkState.h"
#include "device/LinkStream.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>

namespace {

using fuzz::Check;
using fuzz::InputBytes;

constexpr int EmptyWaits = 3;  // Timings() below: one series of three waits

struct Piece {
    enum Kind { Bytes, Silence, Closed, Reset } kind = Bytes;
    QByteArray bytes;
};

// The peer: what it has sent and the program has not read yet, with the input choosing the size of every read.
class ScriptedStream final : public LinkStream {
public:
    explicit ScriptedStream(InputBytes& input) : input_(input) {}

    int Code = 0;
    QByteArrayView Text;
    int Writes = 0;
    bool AnswerExpected = false;
    QByteArray AnswerCode;

    void Queue(Piece piece) { queue_.push_back(std::move(piece)); }

    bool WaitForData(int) override { return !queue_.empty() && queue_.front().kind != Piece::Silence; }
    int Read(void* buffer, int count) override { return ReadWithin(buffer, count, 0); }

    // Stale bytes: what is queued up to the first silence; a closed peer or a reset raises as the socket's would.
    int ReadPending(void* buffer, int count) override {
        if (queue_.empty() || queue_.front().kind == Piece::Silence) return 0;
        if (queue_.front().kind == Piece::Closed) throw ESocketError("the peer closed the connection");
        return TakeFront(buffer, count);
    }

    int ReadWithin(void* buffer, int count, int) override {
        if (queue_.empty()) return -1;
        if (queue_.front().kind == Piece::Silence) {
            queue_.pop_front();
            return -1;
        }
        return TakeFront(buffer, count);
    }

    int Write(const void* buffer, int count) override {
        ++Writes;
        // The request as its frame, with the counter the exchange has just advanced.
        const QByteArray expected = RequestFrame(Code, LinkState().SequenceNumber, Text);
        Check(QByteArrayView(static_cast<const char*>(buffer), count) == expected);
        const uint8_t seqByte = uint8_t(expected.at(2));
        // Whatever was not drained is still there before the answer: no verdict can be given on it.
        const bool clean = queue_.empty();
        if (input_.Next() == 0xEE) throw ESocketError("reset while writing");
        ScriptAnswer(seqByte, clean);
        return count;
    }

private:
    int TakeFront(void* buffer, int count) {
        Piece& front = queue_.front();
        if (front.kind == Piece::Closed) return 0;
        if (front.kind == Piece::Reset) {
            queue_.pop_front();
            throw ESocketError("reset");
        }
        const int chunk = 1 + input_.Next(0xFF) % 64;
        const int taken = int(qMin<qsizetype>(qMin(chunk, count), front.bytes.size()));
        std::memcpy(buffer, front.bytes.constData(), size_t(taken));
        front.bytes.remove(0, taken);
        if (front.bytes.isEmpty()) queue_.pop_front();
        return taken;
    }

    // Frame bytes that cannot end or restart a frame early, so that a frame built of them is whole.
    static QByteArray FrameSafe(QByteArray bytes) {
        for (char& byte : bytes)
            if (byte == '\0' || byte == char(Soh) || byte == char(Etx) || byte == char(Nak) || byte == ';')
                byte = char(byte | 0x40);
        return bytes;
    }

    void ScriptAnswer(uint8_t seqByte, bool clean) {
        AnswerExpected = false;
        bool verdict = clean;  // still true: everything before can only be skipped
        int silences = 0;
        const int pieces = 1 + input_.Next() % 6;
        for (int i = 0; i < pieces; ++i) {
            const uint8_t kind = input_.Next(3);
            switch (kind % 8) {
                case 0:
                    Queue({Piece::Bytes, input_.Take(input_.Next() % 48)});
                    verdict = false;
                    break;
                case 1:
                    Queue({Piece::Bytes, QByteArray(1 + input_.Next() % 4, char(Syn))});
                    break;
                case 2:
                    Queue({Piece::Bytes, QByteArray(1, char(Nak))});
                    verdict = false;
                    break;
                case 3: {
                    const QByteArray code = FrameSafe(input_.Take(4));
                    const QByteArray data = FrameSafe(input_.Take(input_.Next() % 40));
                    Queue({Piece::Bytes, fuzz::ReplyFrame(seqByte, code, data)});
                    if (verdict && silences < EmptyWaits && !AnswerExpected) {
                        AnswerExpected = true;
                        AnswerCode = code;
                    }
                    verdict = false;
                    break;
                }
                case 4: {
                    // Another SEQ, some of them the same modulo 95 but not the same byte.
                    uint8_t other = uint8_t(0x20 + input_.Next() % 0xE0);
                    if (other == seqByte) other = uint8_t(other + 1);
                    const QByteArray data = FrameSafe(input_.Take(input_.Next() % 16));
                    Queue({Piece::Bytes, fuzz::ReplyFrame(other, "9999", data)});
                    break;
                }
                case 5:
                    Queue({Piece::Silence, {}});
                    ++silences;
                    break;
                case 6:
                    Queue({Piece::Closed, {}});
                    verdict = false;
                    break;
                default:
                    Queue({Piece::Reset, {}});
                    verdict = false;
                    break;
            }
        }
    }

    InputBytes& input_;
    std::deque<Piece> queue_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputBytes input(data, size);
    ScriptedStream stream(input);
    fuzz::TalkOver(stream, EmptyWaits);

    // Stale bytes left by an earlier exchange, or a peer that has already gone.
    const uint8_t stale = input.Next();
    if (stale % 4 == 1) stream.Queue({Piece::Bytes, input.Take(input.Next())});
    if (stale % 4 == 2) stream.Queue({Piece::Closed, {}});
    if (stale % 4 == 3) stream.Queue({Piece::Bytes, fuzz::ReplyFrame(0x21, "0000", "stale;")});

    const int exchanges = 1 + input.Next() % 4;
    for (int n = 0; n < exchanges && !input.Empty(); ++n) {
        const uint8_t how = input.Next();
        const QByteArray text = input.Take(input.Next() % 240);
        const qsizetype zero = text.indexOf('\0');
        stream.Code = input.Next();
        stream.Text = zero < 0 ? QByteArrayView(text) : QByteArrayView(text).first(zero);
        stream.AnswerExpected = false;
        const int writes = stream.Writes;
        const DeviceReply* reply = nullptr;
        if (how % 4 == 3 && n > 0) {
            // The last request again, with its own SEQ or a new one: the stream checks the frame it gets.
            stream.Text = QByteArrayView(LinkState().LastParameterText);
            stream.Code = LinkState().LastCommandCode;
            reply = RepeatLastCommand(how & 4 ? 0 : 1);
            if (reply == nullptr) continue;
        } else {
            reply = SendCommand(stream.Code, text);
        }
        Check(reply == &TheDeviceReply());
        fuzz::CheckReplyRecord(n + 1 == exchanges);
        if (stream.Text.size() > MaxParameterTextLength) {
            // Refused before the stream: nothing written, a record that says so and nothing of an earlier reply.
            Check(stream.Writes == writes && IsNotSent(reply) && reply->ErrorCode[0] == '\0');
            continue;
        }
        // A peer found closed or reset while stale bytes are drained gets no request, and a missing reply.
        Check(stream.Writes == writes + 1 || (stream.Writes == writes && IsNoReply(reply)));
        if (stream.AnswerExpected) {
            Check((reply->StatusFlags & (NoReply | NakReceived | ChecksumMismatch)) == 0);
            Check(QByteArrayView(reply->ErrorCode) == QByteArrayView(stream.AnswerCode));
        }
    }
    SetDeviceLink({});
    return 0;
}
