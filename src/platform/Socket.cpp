/*
 * Provides a TCP client socket and a stream over it, with every wait bounded by a deadline.
 * TClientSocket::Connect resolves the host to IPv4 addresses and tries each with a non-blocking
 * connect under one shared deadline. It then switches the kept descriptor to blocking and raises
 * the On* events around each stage. Errors go through Fail, which offers them to OnError before
 * throwing ESocketError. TWinSocketStream reads and writes the socket's descriptor: polled against
 * its own timeout, without waiting, or as a blocking recv bounded by SO_RCVTIMEO, whose value is
 * cached in the socket.
 */
#include "platform/Socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <utility>

// A process-wide connect timeout, read when each Connect starts its attempts.
int TClientSocket::ConnectTimeoutMs = 10000;

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point DeadlineAfter(int milliseconds) {
    return SteadyClock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
}

int MillisecondsLeft(SteadyClock::time_point deadline) {
    // The value is rounded up, so a fraction of a millisecond left still waits instead of spinning
    // on a zero timeout. It is clamped to poll's int range and never negative, since a negative
    // timeout would wait forever.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, 0x7fffffff));
}

// Waits for events on one descriptor until the deadline, resuming after signals with the time that is left.
// The returned events, 0 when the time ran out, -1 on an error (errno set).
int PollUntil(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        // After a signal the loop polls again with what is left of the same deadline, so signals
        // never lengthen the total wait. The events returned can be POLLERR or POLLHUP rather than
        // those asked for.
        if (ready > 0) return entry.revents;
        if (ready == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

std::string SystemMessage(int code) {
    return std::error_code(code, std::generic_category()).message();
}

std::string ErrorText(int code, const std::string& what) {
    return "Socket error " + std::to_string(code) + " (" + SystemMessage(code) + ") on " + what;
}

[[noreturn]] void ThrowSocketError(int code, const std::string& what) {
    throw ESocketError(ErrorText(code, what));
}

int ConnectedHandle(const TClientSocket& socket, const char* what) {
    const int fd = socket.Handle();
    if (fd < 0) throw ESocketError(std::string("Socket error: not connected on ") + what);
    return fd;
}

struct AddressListDeleter {
    // unique_ptr skips the deleter for a null pointer, so a failed lookup that leaves the list
    // null frees nothing.
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Release hands the descriptor over so that the destructor no longer closes it. A candidate
    // that fails to connect is closed when it goes out of scope.
    int Release() { return std::exchange(fd, -1); }
};

// Non-blocking connect bounded by the deadline: 0 on success, else the error code.
int ConnectWithin(Descriptor& socketFd, const addrinfo& address, SteadyClock::time_point deadline) {
    socketFd.fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (socketFd.fd < 0) return errno;
    if (::connect(socketFd.fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
    // EINPROGRESS, or EINTR on a non-blocking socket, means the connection goes on in the
    // background. Its outcome is read from SO_ERROR once the socket becomes writable.
    if (errno != EINPROGRESS && errno != EINTR) return errno;
    const int ready = PollUntil(socketFd.fd, POLLOUT, deadline);
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socketFd.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

}  // namespace

TClientSocket::~TClientSocket() {
    CloseSocket(false);
}

bool TClientSocket::Active() const {
    return fd_ >= 0;
}

void TClientSocket::SetActive(bool active) {
    if (active == Active()) return;
    if (active)
        Connect();
    else
        CloseSocket(true);
}

bool TClientSocket::Connected() const {
    if (fd_ < 0) return false;
    // A peer that closed or reset the connection shows as a hang-up or error without reading anything.
    pollfd entry{fd_, short(POLLIN | POLLRDHUP), 0};
    if (poll(&entry, 1, 0) < 0) return true;
    return (entry.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL)) == 0;
}

void TClientSocket::Connect() {
    const std::string host = Host.toStdString();
    const std::string target = host + ":" + std::to_string(Port);
    if (OnLookup) OnLookup(this);
    // OnLookup runs even for a port out of range. When Fail does not throw, Connect returns
    // without a connection.
    if (Port < 1 || Port > 65535) return Fail(EINVAL, ErrorText(EINVAL, "lookup of " + target));

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // Only IPv4 TCP addresses are asked for. AI_NUMERICSERV is set because the service is always
    // the port number written as digits.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = getaddrinfo(host.c_str(), std::to_string(Port).c_str(), &hints, &found);
    AddressList addresses(found);
    if (lookup != 0) {
        // Resolver codes are negative, so they never clash with the system's error numbers.
        const int code = lookup == EAI_SYSTEM && errno != 0 ? errno : lookup;
        return Fail(code,
                    "Socket error " + std::to_string(code) + " (" + gai_strerror(lookup) + ") on lookup of " + target);
    }

    if (OnConnecting) OnConnecting(this);
    // One deadline serves all addresses and is taken after the lookup, so lookup time does not
    // count against it.
    const SteadyClock::time_point deadline = DeadlineAfter(ConnectTimeoutMs);
    // This value is kept when the loop tries no address; otherwise the error of the last address
    // tried is reported.
    int error = EHOSTUNREACH;
    for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
        Descriptor candidate;
        error = ConnectWithin(candidate, *address, deadline);
        if (error == 0) {
            fd_ = candidate.Release();
            // A fresh descriptor has no SO_RCVTIMEO, and 0 never equals ReadWithin's wait of at
            // least 1 ms, so the next ReadWithin sets the option.
            receiveTimeoutMs_ = 0;
            // Connected in non-blocking mode to bound the connect; from here on the descriptor blocks, so that a
            // timed read waits inside one recv. The other reads and writes pass MSG_DONTWAIT and wait in poll.
            const int flags = fcntl(fd_, F_GETFL);
            if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
            break;
        }
    }
    if (fd_ < 0) return Fail(error, ErrorText(error, "connect to " + target));
    if (OnConnect) OnConnect(this);
}

void TClientSocket::Fail(int errorCode, const std::string& message) {
    int code = errorCode;
    if (OnError) OnError(this, code);
    // The error is thrown only if code is still nonzero once OnError has run.
    if (code != 0) throw ESocketError(message);
}

void TClientSocket::CloseSocket(bool notify) {
    if (fd_ < 0) return;
    // Inactive before the event runs, so a handler that closes the socket again finds nothing to do.
    ::close(std::exchange(fd_, -1));
    if (notify && OnDisconnect) OnDisconnect(this);
}

// The socket is held by reference and must outlive the stream. timeoutMs bounds each whole Read
// and Write call.
TWinSocketStream::TWinSocketStream(TClientSocket& socket, int timeoutMs) : socket_(socket), timeoutMs_(timeoutMs) {}

bool TWinSocketStream::WaitForData(int timeoutMs) {
    const int fd = ConnectedHandle(socket_, "wait for data");
    const int ready = PollUntil(fd, POLLIN, DeadlineAfter(timeoutMs));
    if (ready < 0) ThrowSocketError(errno, "wait for data");
    // A hang-up or an error counts too: the read that follows reports it instead of blocking.
    return ready != 0;
}

int TWinSocketStream::Read(void* buffer, int count) {
    const int fd = ConnectedHandle(socket_, "read");
    if (count <= 0) return 0;
    const SteadyClock::time_point deadline = DeadlineAfter(timeoutMs_);
    for (;;) {
        // Queued data is taken before any wait. When recv returns 0 because the peer closed, Read
        // also returns 0, the same as a timeout.
        const ssize_t received = ::recv(fd, buffer, size_t(count), MSG_DONTWAIT);
        if (received >= 0) return int(received);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) ThrowSocketError(errno, "read");
        const int ready = PollUntil(fd, POLLIN, deadline);
        if (ready < 0) ThrowSocketError(errno, "read");
        if (ready == 0) return 0;
    }
}

int TWinSocketStream::ReadPending(void* buffer, int count) {
    const int fd = ConnectedHandle(socket_, "read");
    if (count <= 0) return 0;
    for (;;) {
        const ssize_t received = ::recv(fd, buffer, size_t(count), MSG_DONTWAIT);
        if (received > 0) return int(received);
        // Unlike Read, this reports a closed peer, so 0 means only that nothing was queued.
        if (received == 0) throw ESocketError("Socket error: the peer closed the connection");
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        ThrowSocketError(errno, "read");
    }
}

int TWinSocketStream::ReadWithin(void* buffer, int count, int timeoutMs) {
    const int fd = ConnectedHandle(socket_, "read");
    if (count <= 0) return 0;
    // The wait is at least 1 ms, since an SO_RCVTIMEO of zero means no timeout at all. The option
    // is set only when the wait changes; for 2500 ms the limit is 2 s and 500000 µs.
    const int wait = std::max(timeoutMs, 1);
    if (socket_.receiveTimeoutMs_ != wait) {
        const timeval limit{wait / 1000, (wait % 1000) * 1000};
        if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) ThrowSocketError(errno, "read");
        socket_.receiveTimeoutMs_ = wait;
    }
    for (;;) {
        const ssize_t received = ::recv(fd, buffer, size_t(count), 0);
        if (received >= 0) return int(received);
        if (errno == EINTR) continue;
        // Returning -1 for a timeout keeps it apart from 0, which means a closed peer.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
        ThrowSocketError(errno, "read");
    }
}

int TWinSocketStream::Write(const void* buffer, int count) {
    const int fd = ConnectedHandle(socket_, "write");
    const auto* bytes = static_cast<const char*>(buffer);
    const SteadyClock::time_point deadline = DeadlineAfter(timeoutMs_);
    int sent = 0;
    while (sent < count) {
        // MSG_NOSIGNAL: a peer that went away raises EPIPE here instead of killing the process.
        const ssize_t written = ::send(fd, bytes + sent, size_t(count - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            sent += int(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ThrowSocketError(errno, "write");
        const int ready = PollUntil(fd, POLLOUT, deadline);
        if (ready < 0) ThrowSocketError(errno, "write");
        // Running out of time is thrown as an error, and some of the bytes may already have gone
        // out.
        if (ready == 0) ThrowSocketError(ETIMEDOUT, "write");
    }
    return sent;
}
