#pragma once
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/LinkState.h"
#include "device/Receiver.h"
#include "device/ReplyDecoder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Hex bytes written by hand: "01 24 21" -> the three bytes.
inline QByteArray HexBytes(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A reply frame built by the test itself (the worked examples pin the encoding down separately):
// 01 LEN SEQ CMD code ';' data 04 S0..S5 05 BCC(4) 03.
inline QByteArray ReplyFrame(uint8_t seqByte, uint8_t cmd, const QByteArray& errorCode, const QByteArray& data,
                             const QByteArray& status = QByteArray(6, char(0x80))) {
    QByteArray body;
    body.append(char(0x30 + data.size()));
    body.append(char(seqByte));
    body.append(char(cmd));
    body.append(errorCode);
    body.append(';');
    body.append(data);
    body.append(char(0x04));
    body.append(status);
    body.append(char(0x05));
    unsigned sum = 0;
    for (char c : body)
        sum += uint8_t(c);
    QByteArray frame(1, char(0x01));
    frame.append(body);
    for (int shift = 12; shift >= 0; shift -= 4)
        frame.append(char(0x30 | ((sum >> shift) & 0x0F)));
    frame.append(char(0x03));
    return frame;
}

// Feeds the bytes to a fresh receiver as one read of the exchange would, then decodes for the sent code.
inline DeviceReply& FeedAndDecode(int sentCode, const QByteArray& bytes) {
    ResetDeviceLinkState();
    TheDeviceReply().SentCommandCode = sentCode;
    PrepareReceiverForSend();
    LoadReceiveBuffer(bytes);
    while (!Receiver().FrameComplete && ReceiveNextByte() == 1) {
    }
    DecodeReply();
    return TheDeviceReply();
}

inline QByteArray RawReceivedOf(const DeviceReply& reply) {
    return QByteArray(reply.RawReceived, reply.RawReceivedLength);
}

// A one-shot latch for handing control between the test thread and the server thread.
class Latch {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    // Gives up after a while, so that a test that fails early cannot leave the server thread hanging.
    void Wait() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// A connection of the loopback server, used from the server thread.
class ServerConnection {
public:
    explicit ServerConnection(int fd) : fd_(fd) {
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~ServerConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Exactly count bytes; fewer when the peer closes.
    QByteArray ReadBytes(int count) {
        QByteArray bytes;
        while (bytes.size() < count) {
            char buffer[512];
            const ssize_t n = ::recv(fd_, buffer, size_t(std::min<qsizetype>(count - bytes.size(), 512)), 0);
            if (n <= 0) break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }
    // One whole request frame, 01 LEN ... 03 00.
    QByteArray ReadRequest() {
        QByteArray head = ReadBytes(2);
        if (head.size() < 2) return head;
        const int rest = uint8_t(head[1]) - 0x20 - 1 + 6;
        return head + ReadBytes(rest);
    }
    void Write(const QByteArray& bytes) { ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // Closes with a reset rather than an orderly close.
    void Reset() {
        linger hard{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A TCP server on 127.0.0.1 (port 0) whose script runs on its own thread: the exchange blocks the test thread.
class LoopbackServer {
public:
    using Script = std::function<void(LoopbackServer&)>;

    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listen_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        Join();
        ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    void Run(Script script) {
        thread_ = std::thread([this, script = std::move(script)] { script(*this); });
    }
    // Waits for the script to end; a script still waiting for a connection is woken by closing the door.
    void Join() {
        ::shutdown(listen_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
    }
    // Server thread: the next connection.
    std::unique_ptr<ServerConnection> Accept() {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        return std::make_unique<ServerConnection>(fd);
    }
    // Requests the server saw, recorded by the script.
    void Record(const QByteArray& request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    std::vector<QByteArray> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<QByteArray> requests_;
};
