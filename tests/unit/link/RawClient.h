#pragma once
// A bare TCP client for talking to the fake registrar with hand-written bytes. The deadlines only keep a
// broken fake from hanging a test; no test relies on them for ordering.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>

#include <cerrno>
#include <chrono>

class RawClient {
public:
    enum class End { Open, Closed, Reset };

    explicit RawClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RawClient() { close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }
    End LastEnd() const { return end_; }

    bool Send(const QByteArray& bytes) {
        return send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    void ShutdownWrite() { shutdown(fd_, SHUT_WR); }

    // Reads until count bytes have come, the peer ends the connection or the deadline passes.
    QByteArray Read(qsizetype count, int deadlineMs = 5000) {
        QByteArray got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (got.size() < count && end_ == End::Open) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[1024];
            const ssize_t n = recv(fd_, chunk, static_cast<size_t>(std::min<qsizetype>(count - got.size(), 1024)), 0);
            if (n > 0)
                got.append(chunk, n);
            else if (n < 0 && errno == ECONNRESET)
                end_ = End::Reset;
            else if (n == 0 || errno != EINTR)
                end_ = End::Closed;
        }
        return got;
    }
    // Everything up to the peer's close or reset.
    QByteArray ReadToEnd(int deadlineMs = 5000) { return Read(1 << 20, deadlineMs); }

private:
    int fd_ = -1;
    bool connected_ = false;
    End end_ = End::Open;
};
