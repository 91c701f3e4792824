/*
 * Runs TClientSocket and TWinSocketStream against real TCP peers on the loopback interface.
 * LoopbackServer accepts one client on a helper thread and runs a session function that scripts
 * the peer: it reads, answers, waits for the client to close, or resets. EventLog records the
 * order of the client's event callbacks and the error codes handed to them. Failures are provoked
 * with a port that is bound but not listening, an empty host, a port past 65535 and a listener
 * whose queue is full. The fixture lowers the class-wide connect timeout for each test and sets it
 * back to 10000 ms afterwards.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A listening socket on 127.0.0.1 with a port of the system's choosing.
int Listen(int backlog, int& port) {
    // The address keeps port 0 so the system picks a free port, which getsockname reads back. A
    // negative backlog skips listen, which leaves a port that refuses connections.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The conditions short-circuit, so the first failing step skips the rest. On failure port is
    // left untouched and the descriptor, possibly -1, is still returned.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (backlog >= 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "cannot set up a loopback socket: errno " << errno;
        return fd;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// One client connection served on its own thread by the session; the session may close the peer itself
// (and set it to -1), otherwise it is closed when the session returns.
class LoopbackServer {
public:
    // port_ is declared before listener_, so its initializer of 0 runs first and Listen then
    // writes the real port. Reversing the declarations would reset port_ to 0 after Listen.
    explicit LoopbackServer(std::function<void(int& peer)> session) : listener_(Listen(1, port_)) {
        // The thread starts only after listener_ is set. The session gets peer by reference so it
        // can close the peer itself and mark it -1, which prevents a second close.
        thread_ = std::thread([this, session = std::move(session)] {
            int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            session(peer);
            if (peer >= 0) ::close(peer);
        });
    }
    // Shutdown makes a pending accept return an error, so the join below cannot hang when no
    // client ever connected.
    ~LoopbackServer() {
        // Wakes an accept that no client answered.
        ::shutdown(listener_, SHUT_RDWR);
        Join();
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // Tests call this to make sure the session has finished, for example after the peer has sent
    // and closed. The joinable check makes repeated calls harmless.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    int port_ = 0;
    int listener_;
    std::thread thread_;
};

// Loops because recv may deliver fewer bytes than asked. It never asks for more than the bytes
// still missing, so nothing past count is consumed. On close or error it returns a shorter string.
std::string ReceiveExactly(int fd, size_t count) {
    std::string data;
    char buffer[256];
    while (data.size() < count) {
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - data.size()), 0);
        if (n <= 0) break;
        data.append(buffer, size_t(n));
    }
    return data;
}

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

// Blocks until the client closes its end.
void WaitForClientClose(int fd) {
    char buffer[64];
    // Ends on 0 from an orderly close, or on an error.
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
}

// Closing with a zero linger time sends a reset instead of an orderly close.
void ResetAndClose(int& fd) {
    // Linger is enabled with a zero time, which makes the close below send the reset.
    const linger abortive{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(fd);
    fd = -1;
}

// A reset that comes before the client has finished connecting is a failed connect, not a reset of an open
// link; the peer resets only once the client's first byte shows the connection is up on both sides.
void ResetAfterFirstByte(int& fd) {
    // The outcome of the read is ignored; the reset follows whether a byte came or not.
    char byte = 0;
    (void)::recv(fd, &byte, 1, 0);
    ResetAndClose(fd);
}

// Waits up to 5 s for each chunk and stops on a timeout, on a zero-byte read or on an error.
std::string ReadSome(TWinSocketStream& stream, size_t count) {
    std::string data;
    char buffer[64];
    while (data.size() < count && stream.WaitForData(5000)) {
        const int n = stream.Read(buffer, int(std::min(sizeof buffer, count - data.size())));
        if (n <= 0) break;
        data.append(buffer, size_t(n));
    }
    return data;
}

// Setting clearErrors to true zeroes the code inside the handler. The RefusedConnection cases show
// that a zeroed code lets Open return normally, while a code left in place makes it throw
// ESocketError.
struct EventLog {
    std::vector<std::string> events;
    std::vector<int> errorCodes;
    bool clearErrors = true;

    void Attach(TClientSocket& socket) {
        socket.OnLookup = [this](TClientSocket*) { events.emplace_back("lookup"); };
        socket.OnConnecting = [this](TClientSocket*) { events.emplace_back("connecting"); };
        socket.OnConnect = [this](TClientSocket*) { events.emplace_back("connect"); };
        // Closes again while still active, as the main window's handler does.
        socket.OnDisconnect = [this](TClientSocket* s) {
            events.emplace_back("disconnect");
            if (s->Active()) s->Close();
        };
        socket.OnError = [this](TClientSocket*, int& code) {
            events.emplace_back("error");
            errorCodes.push_back(code);
            if (clearErrors) code = 0;
        };
    }
};

using Events = std::vector<std::string>;

class ClientSocketTest : public testing::Test {
protected:
    // ConnectTimeoutMs is shared by every TClientSocket, so TearDown restores it. Otherwise a test
    // that lowers it, such as the one that uses 100 ms, would affect later tests.
    void SetUp() override { TClientSocket::ConnectTimeoutMs = 5000; }
    void TearDown() override { TClientSocket::ConnectTimeoutMs = 10000; }

    void Open(int port, const char* host = "127.0.0.1") {
        socket.Host = host;
        socket.Port = port;
        // Handlers are attached before Open so the lookup and connecting events are caught.
        log.Attach(socket);
        socket.Open();
    }

    TClientSocket socket;
    EventLog log;
};

TEST_F(ClientSocketTest, ConnectsWithItsEventsInOrderAndCarriesData) {
    LoopbackServer server([](int& peer) {
        EXPECT_EQ(ReceiveExactly(peer, 4), "ping");
        SendAll(peer, "pong");
        WaitForClientClose(peer);
    });
    Open(server.Port());
    // Open completes synchronously: by the time it returns, all three events have fired in this
    // order.
    EXPECT_EQ(log.events, (Events{"lookup", "connecting", "connect"}));
    EXPECT_TRUE(socket.Active());
    EXPECT_TRUE(socket.Connected());
    EXPECT_GE(socket.Handle(), 0);

    TWinSocketStream stream(socket, 5000);
    EXPECT_EQ(stream.Write("ping", 4), 4);
    EXPECT_EQ(ReadSome(stream, 4), "pong");

    socket.Close();
    EXPECT_FALSE(socket.Active());
    EXPECT_FALSE(socket.Connected());
    // A second Close on a closed socket adds no event, and the single "disconnect" also shows that
    // the handler's own Close did not repeat it.
    socket.Close();
    EXPECT_EQ(log.events, (Events{"lookup", "connecting", "connect", "disconnect"}));
    // The session's WaitForClientClose returns only once the client has closed, so the join
    // follows the Close.
    server.Join();
}

TEST_F(ClientSocketTest, ConnectsToADnsName) {
    LoopbackServer server([](int& peer) { SendAll(peer, "hi"); });
    Open(server.Port(), "localhost");
    ASSERT_TRUE(socket.Active());
    TWinSocketStream stream(socket, 5000);
    EXPECT_EQ(ReadSome(stream, 2), "hi");
}

TEST_F(ClientSocketTest, WaitForDataEndsAfterItsTimeOut) {
    LoopbackServer server([](int& peer) { WaitForClientClose(peer); });
    Open(server.Port());
    TWinSocketStream stream(socket, 5000);
    // With nothing sent, a 20 ms wait returns false and the connection still counts as connected.
    EXPECT_FALSE(stream.WaitForData(20));
    EXPECT_TRUE(socket.Connected());
    socket.Close();
    server.Join();
}

TEST_F(ClientSocketTest, APeerThatClosesReadsAsZeroBytes) {
    LoopbackServer server([](int& peer) { SendAll(peer, "bye"); });
    Open(server.Port());
    // Joining first guarantees the peer has sent "bye" and closed before anything is read.
    server.Join();
    TWinSocketStream stream(socket, 5000);
    EXPECT_EQ(ReadSome(stream, 3), "bye");
    // End of stream counts as readable data. The Read that follows returns 0, after which
    // Connected is false while Active stays true.
    ASSERT_TRUE(stream.WaitForData(5000));
    char buffer[16];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(socket.Connected());
    EXPECT_TRUE(socket.Active());
}

TEST_F(ClientSocketTest, AResetRaisesOnRead) {
    LoopbackServer server(ResetAfterFirstByte);
    Open(server.Port());
    TWinSocketStream stream(socket, 5000);
    // This byte releases ResetAfterFirstByte, and the join ensures the reset has been sent before
    // the client reads.
    stream.Write("x", 1);
    server.Join();
    ASSERT_TRUE(stream.WaitForData(5000));
    char buffer[16];
    EXPECT_THROW(stream.Read(buffer, sizeof buffer), ESocketError);
    EXPECT_FALSE(socket.Connected());
}

TEST_F(ClientSocketTest, WritingToAResetPeerRaisesInsteadOfSignalling) {
    LoopbackServer server(ResetAfterFirstByte);
    Open(server.Port());
    TWinSocketStream stream(socket, 5000);
    stream.Write("x", 1);
    server.Join();
    ASSERT_TRUE(stream.WaitForData(5000));
    // The first write reports the reset, the next one the broken pipe that would otherwise raise SIGPIPE.
    EXPECT_THROW(stream.Write("x", 1), ESocketError);
    EXPECT_THROW(stream.Write("x", 1), ESocketError);
}

struct RefusedCase {
    const char* name;
    bool clearErrors;
};

class RefusedConnection : public ClientSocketTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedConnection, GoesToTheErrorEventAndRaisesUnlessCleared) {
    int port = 0;
    const int bound = Listen(-1, port);  // bound but not listening: the port refuses connections
    log.clearErrors = GetParam().clearErrors;
    // In both cases the socket ends inactive, no "connect" event fires, and ECONNREFUSED is passed
    // exactly once.
    if (GetParam().clearErrors)
        EXPECT_NO_THROW(Open(port));
    else
        EXPECT_THROW(Open(port), ESocketError);
    ::close(bound);
    EXPECT_FALSE(socket.Active());
    EXPECT_FALSE(socket.Connected());
    EXPECT_EQ(log.events, (Events{"lookup", "connecting", "error"}));
    EXPECT_EQ(log.errorCodes, std::vector<int>{ECONNREFUSED});
}

// The name generator makes the cases appear as .../Cleared and .../Raised.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedConnection,
                         testing::Values(RefusedCase{"Cleared", true}, RefusedCase{"Raised", false}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(ClientSocketTest, AFailedLookupGoesToTheErrorEvent) {
    // An empty host fails at the lookup stage, before any "connecting" event. Its code is checked
    // only for being nonzero.
    EXPECT_NO_THROW(Open(34951, ""));
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(log.events, (Events{"lookup", "error"}));
    ASSERT_EQ(log.errorCodes.size(), 1u);
    EXPECT_NE(log.errorCodes[0], 0);
}

TEST_F(ClientSocketTest, APortOutOfRangeGoesToTheErrorEvent) {
    log.clearErrors = false;
    // 70000 does not fit a 16-bit port. It reaches the error event as EINVAL, and because the code
    // is not cleared, Open throws.
    EXPECT_THROW(Open(70000), ESocketError);
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(log.errorCodes, std::vector<int>{EINVAL});
}

TEST_F(ClientSocketTest, WithoutAnErrorHandlerAFailureRaises) {
    int port = 0;
    const int bound = Listen(-1, port);
    socket.Host = "127.0.0.1";
    socket.Port = port;
    // No handlers are attached, so the failure has nowhere to go but the exception.
    EXPECT_THROW(socket.Open(), ESocketError);
    ::close(bound);
    EXPECT_FALSE(socket.Active());
}

// A listener whose queue is full lets further connection requests go unanswered.
TEST_F(ClientSocketTest, AConnectionThatIsNotAnsweredEndsAtTheTimeOut) {
    int port = 0;
    // With backlog 0, connections that arrive after the queue is full get no answer.
    const int listener = Listen(0, port);
    // A 100 ms limit makes the unanswered attempt end quickly; TearDown restores the default.
    TClientSocket::ConnectTimeoutMs = 100;
    std::vector<std::unique_ptr<TClientSocket>> queued;
    // New clients are opened until one reports an error or eight attempts pass. Each socket stays
    // alive in queued so the connections it holds keep the queue occupied, and exactly one
    // ETIMEDOUT is expected because the loop stops at the first error.
    for (int attempt = 0; attempt < 8 && log.errorCodes.empty(); ++attempt) {
        queued.push_back(std::make_unique<TClientSocket>());
        queued.back()->Host = "127.0.0.1";
        queued.back()->Port = port;
        log.Attach(*queued.back());
        queued.back()->Open();
    }
    ::close(listener);
    EXPECT_EQ(log.errorCodes, std::vector<int>{ETIMEDOUT});
    EXPECT_FALSE(queued.back()->Active());
}

TEST(WinSocketStream, RaisesOnASocketThatIsNotOpen) {
    TClientSocket socket;
    // The socket was never opened, so each of the three stream operations must throw rather than
    // act on an invalid handle.
    TWinSocketStream stream(socket, 100);
    char buffer[4];
    EXPECT_THROW(stream.WaitForData(10), ESocketError);
    EXPECT_THROW(stream.Read(buffer, sizeof buffer), ESocketError);
    EXPECT_THROW(stream.Write("x", 1), ESocketError);
}

}  // namespace
