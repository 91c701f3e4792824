/*
 * Sends the ID_DEV bytes and waits for the endpoint's answer, with the link reserved for the whole
 * run. The socket overload only checks that the socket is active and wraps it in a
 * SocketLinkStream with the configured stream time-out. The stream overload does the writing,
 * waiting and reading. Socket failures are caught and turned into result flags. The caller then
 * judges the answer with IsReadyAnswer.
 */
#include "device/Handshake.h"

#include "device/Exchange.h"
#include "device/LinkStream.h"
#include "platform/Cp1251.h"
#include "platform/Socket.h"

#include <cstring>

namespace {

constexpr int IdDevLength = 9;
constexpr int AnswerBufferSize = 500;

// Keeps the link reserved for the life of the handshake and gives back what was there before.
class LinkReservation {
public:
    // The previous value is restored rather than cleared, so a handshake started while the link is
    // already reserved leaves it reserved.
    LinkReservation() : previous_(LinkReserved()) { SetLinkReserved(true); }
    ~LinkReservation() { SetLinkReserved(previous_); }
    LinkReservation(const LinkReservation&) = delete;
    LinkReservation& operator=(const LinkReservation&) = delete;

private:
    bool previous_;
};

// qstrnlen never scans past count, and a zero byte inside the answer cuts it there.
QByteArray UpToFirstZero(const char* buffer, int count) {
    const int length = int(qstrnlen(buffer, size_t(count)));
    return QByteArray(buffer, length);
}

}  // namespace

QByteArray IdDevBytes(const QString& idDevText) {
    // The text is cut to nine characters before conversion and to nine bytes after it. For
    // example, "AB" becomes 'A', 'B' and seven zero bytes.
    QByteArray bytes = ToCp1251Lossy(idDevText.left(IdDevLength)).left(IdDevLength);
    if (bytes.size() < IdDevLength) bytes.append(QByteArray(IdDevLength - bytes.size(), '\0'));
    return bytes;
}

HandshakeResult RunIdDevHandshake(TClientSocket& socket, QByteArrayView idDevBytes, int series,
                                  const HandshakeHooks& hooks) {
    if (!socket.Active()) return {};
    SocketLinkStream stream(socket, Timings().StreamTimeoutMs);
    return RunIdDevHandshake(stream, idDevBytes, series, hooks);
}

HandshakeResult RunIdDevHandshake(LinkStream& stream, QByteArrayView idDevBytes, int series,
                                  const HandshakeHooks& hooks) {
    HandshakeResult result;
    LinkReservation reservation;
    // A copy is taken, so changes to Timings() made while BeforeWait pumps events do not alter
    // this run.
    const LinkTimings timings = Timings();
    char buffer[AnswerBufferSize] = {};
    try {
        stream.Write(idDevBytes.data(), int(idDevBytes.size()));
        for (int s = 1; s <= series; ++s) {
            for (int wait = 0; wait < timings.WaitsPerSeries; ++wait) {
                if (hooks.BeforeWait) hooks.BeforeWait();
                if (hooks.AbortRequested && hooks.AbortRequested()) {
                    result.Aborted = true;
                    return result;
                }
                if (!stream.WaitForData(timings.WaitSliceMs)) continue;
                // The buffer is cleared before each read, so the answer holds only this read's
                // bytes.
                std::memset(buffer, 0, sizeof buffer);
                const int count = stream.Read(buffer, AnswerBufferSize);
                // A read of no bytes before the last series breaks to the next series. In the last
                // series any read ends the handshake, and a negative count gives an empty answer.
                if (count > 0 || s == series) {
                    result.Answer = UpToFirstZero(buffer, qMax(count, 0));
                    return result;
                }
                break;
            }
        }
    } catch (const ESocketError&) {
        result.StreamFailed = true;
        // This is whatever the buffer holds when the error is caught, up to its first zero byte.
        // It is empty when no byte had landed in it.
        result.Answer = UpToFirstZero(buffer, AnswerBufferSize);
    }
    return result;
}

bool IsReadyAnswer(QByteArrayView answer) {
    return answer == QByteArrayView(ReadyWord);
}
