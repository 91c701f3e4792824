#pragma once
// What the benchmarks share: the program's device link to a peer on loopback, and a bare client socket.
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <stdexcept>

// The program's link to the peer listening on this loopback port, connected, past the ID_DEV handshake and
// installed as the device link for as long as it lives.
class BenchLink {
public:
    explicit BenchLink(int port) {
        socket_.Host = QStringLiteral("127.0.0.1");
        socket_.Port = port;
        socket_.Open();
        if (!IsReadyAnswer(RunIdDevHandshake(socket_, "123456789", Timings().HandshakeSeries).Answer))
            throw std::runtime_error("handshake with the peer failed");
        SetDeviceLink(DeviceLink{&socket_, [] { return QStringLiteral("127.0.0.1"); },
                                 [] { return QStringLiteral("123456789"); }});
    }
    ~BenchLink() {
        SetDeviceLink({});
        socket_.Close();
        ResetDeviceLinkState();
    }
    BenchLink(const BenchLink&) = delete;
    BenchLink& operator=(const BenchLink&) = delete;

    int Handle() const { return socket_.Handle(); }

private:
    TClientSocket socket_;
};

// A client socket connected to the loopback port, without Nagle's delay.
inline int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect on loopback");
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// A socket listening on a free loopback port, which it reports.
inline int ListenLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port = ntohs(address.sin_port);
    return fd;
}
