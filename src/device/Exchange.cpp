#include "device/Exchange.h"

#include "device/ExchangeLog.h"
#include "device/Frame.h"
#include "device/Handshake.h"
#include "device/LinkState.h"
#include "device/LinkStream.h"
#include "device/Receiver.h"
#include "device/ReplyDecoder.h"
#include "platform/Numbers.h"
#include "platform/Socket.h"

#include <chrono>
#include <cstdint>
#include <cstring>

DeviceReply* LastApiReply = nullptr;

namespace {

// Reads that one drain may make: enough for anything a registrar leaves behind, bounded against a peer that
// never stops sending.
constexpr int MaxDrainReads = 64;

DeviceLink& LinkStorage() {
    static DeviceLink link;
    return link;
}

// Marks an exchange as under way for its whole life, exceptions included.
class ExchangeScope {
public:
    ExchangeScope() { LinkState().ExchangeRunning = true; }
    ~ExchangeScope() { LinkState().ExchangeRunning = false; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;
};

// The parameter text ends at its first zero byte, as every text of the device does.
QByteArrayView UpToZeroByte(QByteArrayView text) {
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text : text.first(zero);
}

// Bytes that an earlier exchange left on the socket (a late reply, its tail, junk) would otherwise be taken
// for the answer to the next request. A peer that has closed the connection shows here as a read of nothing:
// that is a broken link, handled like a socket error, rather than a request sent into the void.
void DrainStaleBytes(LinkStream& stream) {
    char scratch[ReceiveBufferSize];
    // One look without waiting as a rule; ReadPending raises when the endpoint has closed the connection.
    for (int i = 0; i < MaxDrainReads && stream.ReadPending(scratch, int(sizeof scratch)) > 0; ++i) {
    }
}

// A frame that cannot be the answer: forget it and everything received before it.
void DiscardFrame() {
    ReceiverRecord& rx = Receiver();
    rx.FrameComplete = 0;
    rx.SequenceTaken = 0;
    ForgetReceivedFrame();
    ClearRawReceived();
}

enum class ParseResult { Incomplete, Answer, Nak };

// Feeds the receive buffer to the receiver. Only a frame that carries the request's SEQ is its answer;
// any other completed frame is dropped and parsing goes on. A NAK answers the request as well.
ParseResult ParseForAnswer(uint8_t expectedSeq) {
    ReceiverRecord& rx = Receiver();
    for (;;) {
        while (!rx.FrameComplete && ReceiveNextByte() == 1) {
        }
        if (!rx.FrameComplete) break;
        if (rx.SequenceTaken && rx.ReceivedSeq == expectedSeq) return ParseResult::Answer;
        DiscardFrame();
    }
    return rx.EtxSeen ? ParseResult::Nak : ParseResult::Incomplete;
}

// Reads until the answer is complete or the reply series are used up, however TCP splits it. A silent link
// ends after the series' number of empty waits; a busy registrar that keeps sending SYN bytes is given the
// series' whole time, not one wait per read, so its slow answer is still taken.
void WaitForAnswer(LinkStream& stream, uint8_t expectedSeq) {
    const LinkTimings timings = Timings();
    ReceiveArea& area = ReceiveBufferArea();
    const int totalWaits = timings.ReplySeries * timings.WaitsPerSeries;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(int64_t(totalWaits) * int64_t(timings.WaitSliceMs));
    for (int emptyWaitsLeft = totalWaits; emptyWaitsLeft > 0;) {
        // The wait and the read in one step: a command's reply costs one system call, as on a bare socket.
        std::memset(area.ReceiveBuffer, 0, sizeof area.ReceiveBuffer);
        const int count = stream.ReadWithin(area.ReceiveBuffer, ReceiveBufferSize, timings.WaitSliceMs);
        if (count < 0) {
            --emptyWaitsLeft;
            continue;
        }
        if (count == 0) return;  // the peer has closed: nothing more will come
        area.ReceiveCount = count;
        area.ReceivePosition = 0;
        if (ParseForAnswer(expectedSeq) != ParseResult::Incomplete) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
    }
}

// After a socket failure: connect again with the main window's address and repeat the ID_DEV handshake.
// A failed connect leaves the socket inactive; the answer is not examined.
void Reconnect(const DeviceLink& link) {
    if (link.Socket == nullptr) return;
    TClientSocket& socket = *link.Socket;
    try {
        if (socket.Active()) socket.SetActive(false);
        if (link.HostText) socket.Host = link.HostText();
        socket.SetActive(true);
    } catch (const ESocketError&) {
        return;
    }
    RunIdDevHandshake(socket, IdDevBytes(link.IdDevText ? link.IdDevText() : QString()), Timings().HandshakeSeries);
}

QByteArray RawReceivedBytes() {
    const DeviceReply& reply = TheDeviceReply();
    return QByteArray(reply.RawReceived, qBound(0, reply.RawReceivedLength, int(sizeof reply.RawReceived) - 1));
}

}  // namespace

void SetDeviceLink(DeviceLink link) {
    LinkStorage() = std::move(link);
}

const DeviceLink& CurrentDeviceLink() {
    return LinkStorage();
}

LinkTimings& Timings() {
    static LinkTimings timings;
    return timings;
}

int ExchangeCommand(int code, QByteArrayView parameterText) {
    ExchangeState& state = LinkState();
    state.RequestDelivered = false;
    const QByteArrayView text = UpToZeroByte(parameterText);
    // Refused without touching the socket: a text that cannot be framed (LEN is one byte) is a request not sent;
    // while the link is reserved by the handshake or an exchange is under way, the record reports a missing reply.
    if (text.size() > MaxParameterTextLength) {
        RefuseRequest(code, NotSentReason::TextTooLong);
        return 0;
    }
    if (state.LinkReserved || state.ExchangeRunning) {
        // The earlier request is no longer the last one asked for: a repeat must not send it in its place.
        state.RepeatReady = false;
        ReportNoReply(code);
        return 0;
    }
    ExchangeScope scope;
    DeviceReply& reply = TheDeviceReply();
    ReceiverRecord& rx = Receiver();

    // An empty view may carry no data pointer at all, which memcpy must not be given.
    if (!text.isEmpty()) std::memcpy(state.LastParameterText, text.data(), size_t(text.size()));
    state.LastParameterText[text.size()] = '\0';
    state.LastCommandCode = code;

    state.PreviousSequence = state.SequenceNumber;
    reply.SentCommandCode = code;
    ++state.SequenceNumber;
    state.RepeatReady = false;

    reply.StatusFlags = 0;
    reply.FieldCount = 0;

    // The entries are only put together when the log is on: formatting them costs more than a loopback reply.
    const bool logging = !state.LogFileName.isEmpty();
    if (logging)
        WriteLogEntry(FormatC("%X", unsigned(SequenceByte(state.SequenceNumber))),
                      FormatC("%X", unsigned(code)) + MaskedParameterText(code, text));

    PrepareReceiverForSend();
    RestartReceiver();
    ClearRawReceived();

    uint8_t frame[MaxRequestFrameSize];
    const int length = BuildRequestFrame(code, state.SequenceNumber, text, frame);
    std::memcpy(reply.SentFrame, frame, size_t(length - 1));  // up to its 03h
    reply.SentFrame[length - 1] = '\0';

    const DeviceLink& link = CurrentDeviceLink();
    const auto talk = [&](LinkStream& stream) {
        DrainStaleBytes(stream);
        stream.Write(frame, length);
        WaitForAnswer(stream, uint8_t(state.SequenceNumber % 95));
        state.RequestDelivered = true;
    };
    bool reconnected = false;
    try {
        if (link.Stream != nullptr) {
            talk(*link.Stream);
        } else if (link.Socket != nullptr && link.Socket->Active()) {
            SocketLinkStream stream(*link.Socket, Timings().StreamTimeoutMs);
            talk(stream);
        }
    } catch (const ESocketError&) {
        reconnected = true;
    }
    if (reconnected) {
        Reconnect(link);
        // Nothing of the earlier reply may pass for this one: the record reports a missing reply, and the
        // request cannot be repeated until an exchange is decoded again.
        rx.EtxSeen = 0;
        RestartReceiver();
        DecodeReply();
        return 0;
    }

    // Bytes after the answer in the same read are dropped with the rest of the frame state.
    RestartReceiver();
    DecodeReply();
    state.RepeatReady = true;

    if (logging)
        WriteLogEntry(FormatC("%X SYN=%ld", unsigned(0x20 + rx.ReceivedSeq % 95), long(rx.SynCount)),
                      ";" + MaskedReplyBytes(code, RawReceivedBytes()));
    return 0;
}

DeviceReply* RefuseRequest(int code, NotSentReason reason) {
    // As with the exchange's own refusals: a repeat must not send the earlier request in its place.
    LinkState().RepeatReady = false;
    ReportNotSent(code, reason);
    return &TheDeviceReply();
}

DeviceReply* SendCommand(int code, QByteArrayView parameterText) {
    ExchangeCommand(code, parameterText);
    return &TheDeviceReply();
}

DeviceReply* RepeatLastCommand(int newSequence) {
    ExchangeState& state = LinkState();
    if (!state.RepeatReady) return nullptr;
    if (state.LinkReserved || state.ExchangeRunning) {
        state.RequestDelivered = false;
        ReportNoReply(state.LastCommandCode);
    } else {
        if (newSequence == 0) state.SequenceNumber = state.PreviousSequence;
        const QByteArray text(state.LastParameterText);
        ExchangeCommand(state.LastCommandCode, text);
    }
    LastApiReply = &TheDeviceReply();
    return LastApiReply;
}

void SetLinkReserved(bool reserved) {
    LinkState().LinkReserved = reserved;
}

bool LastRequestDelivered() {
    return LinkState().RequestDelivered;
}

bool LinkReserved() {
    return LinkState().LinkReserved;
}

bool CloseSerialPort() {
    // No serial port is ever open on this platform: only the closing entry and the retry count remain.
    WriteLogEntry("CLOSE", {});
    LinkState().RetryCount = 0;
    return false;
}

int GetRetryCount() {
    return LinkState().RetryCount;
}
