#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class LinkStream;
class TClientSocket;

// The ID_DEV handshake: the nine ID_DEV bytes go out, then the endpoint's answer is awaited in series of
// Timings().WaitsPerSeries waits of Timings().WaitSliceMs. In every series but the last a read of no bytes
// (the peer closed) starts the next series; in the last the first read ends the wait whatever it returned.
// The link is reserved while it runs, so that a command sent meanwhile (events pumped by BeforeWait) gets
// a missing reply without touching the socket.

struct HandshakeHooks {
    std::function<void()> BeforeWait;      // runs before every wait: the connect button pumps events here
    std::function<bool()> AbortRequested;  // tested after BeforeWait: true ends the wait at once
};

struct HandshakeResult {
    QByteArray Answer;          // the bytes received up to the first zero byte; empty when none came
    bool Aborted = false;       // AbortRequested ended the wait
    bool StreamFailed = false;  // the socket failed while writing, waiting or reading
};

// The nine ID_DEV bytes: the first nine characters of the text in code page 1251, padded with zero bytes.
QByteArray IdDevBytes(const QString& idDevText);

// Runs the handshake on an active socket over series series; an inactive socket gives an empty answer
// without any write. Socket errors end the wait and never escape.
HandshakeResult RunIdDevHandshake(TClientSocket& socket, QByteArrayView idDevBytes, int series,
                                  const HandshakeHooks& hooks = {});
// The same over a stream that is already open.
HandshakeResult RunIdDevHandshake(LinkStream& stream, QByteArrayView idDevBytes, int series,
                                  const HandshakeHooks& hooks = {});

// Whether the answer is exactly the ready word, nothing before or after it.
bool IsReadyAnswer(QByteArrayView answer);
