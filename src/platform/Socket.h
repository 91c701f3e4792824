#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// A blocking TCP client socket and its timed stream. A reset or a broken pipe raises ESocketError;
// a peer that closes the connection shows as a read of zero bytes after data was signalled.

class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TClientSocket {
public:
    TClientSocket() = default;
    ~TClientSocket();
    TClientSocket(const TClientSocket&) = delete;
    TClientSocket& operator=(const TClientSocket&) = delete;

    QString Host;  // DNS name or IPv4 address
    int Port = 34951;

    bool Active() const;
    // true resolves Host and connects (blocking, within ConnectTimeoutMs), firing the events below;
    // false closes. A failure goes to OnError with the system's error number (a negative resolver code when the
    // name does not resolve): when the handler leaves the code non-zero, ESocketError is raised.
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Connected() const;
    int Handle() const { return fd_; }

    static int ConnectTimeoutMs;  // 10000 by default; tests shorten it

    std::function<void(TClientSocket*)> OnLookup;
    std::function<void(TClientSocket*)> OnConnecting;
    std::function<void(TClientSocket*)> OnConnect;
    std::function<void(TClientSocket*)> OnDisconnect;
    std::function<void(TClientSocket*, int& errorCode)> OnError;

private:
    void Connect();
    // Reports a failure through OnError and raises ESocketError unless the handler cleared the code.
    void Fail(int errorCode, const std::string& message);
    void CloseSocket(bool notify);

    friend class TWinSocketStream;
    int fd_ = -1;
    int receiveTimeoutMs_ = 0;  // the descriptor's SO_RCVTIMEO, set only when it changes (0: none)
};

// A timed stream over a connected socket; lives for one exchange. Every call raises ESocketError when the socket
// is not open.
class TWinSocketStream {
public:
    TWinSocketStream(TClientSocket& socket, int timeoutMs);
    // true when bytes (or the peer's close) can be read within the time-out.
    bool WaitForData(int timeoutMs);
    // Reads what is there, up to count bytes, waiting at most the stream's time-out: 0 when the peer has closed
    // or nothing came. Raises ESocketError on a reset.
    int Read(void* buffer, int count);
    // Reads what has arrived without waiting, up to count bytes: 0 when nothing is there. Raises ESocketError on
    // a reset and when the peer has closed.
    int ReadPending(void* buffer, int count);
    // Waits at most timeoutMs for bytes and reads what is there, up to count bytes, in one step (one system call
    // as a rule, which matters once per command): the count read, 0 when the peer has closed, -1 when nothing
    // came in time. Raises ESocketError on a reset.
    int ReadWithin(void* buffer, int count, int timeoutMs);
    // Writes all bytes (within the stream's time-out). Raises ESocketError on a reset, a broken pipe or a
    // closed socket; never dies of SIGPIPE.
    int Write(const void* buffer, int count);

private:
    TClientSocket& socket_;
    int timeoutMs_;
};
