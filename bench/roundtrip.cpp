// One command's round trip through SendCommand against the fake registrar on loopback, beside a bare TCP
// ping-pong of the same request and reply bytes: the ratio is what the exchange and the fake add to the wire.
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr int Code = 0x4A;
constexpr char Text[] = "482917;";

// The program's link to the fake, connected and past the handshake.
class ProgramLink {
public:
    ProgramLink() {
        socket_.Host = QStringLiteral("127.0.0.1");
        socket_.Port = fake_.Port();
        socket_.Open();
        if (!IsReadyAnswer(RunIdDevHandshake(socket_, "123456789", Timings().HandshakeSeries).Answer))
            throw std::runtime_error("handshake with the fake registrar failed");
        SetDeviceLink(DeviceLink{&socket_, [] { return QStringLiteral("127.0.0.1"); },
                                 [] { return QStringLiteral("123456789"); }});
    }
    ~ProgramLink() {
        SetDeviceLink({});
        socket_.Close();
        ResetDeviceLinkState();
    }
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

    bool RoundTrip() {
        const DeviceReply* reply = SendCommand(Code, Text);
        return reply->StatusFlags == 0 && reply->FieldCount == 1;
    }

private:
    fakedevice::FakeRegistrar fake_;
    TClientSocket socket_;
};

int ConnectedSocket(int port) {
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

bool ReadExactly(int fd, char* buffer, qsizetype count) {
    for (qsizetype got = 0; got < count;) {
        const ssize_t n = recv(fd, buffer + got, static_cast<size_t>(count - got), 0);
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// A bare peer that answers each request's bytes with the canned reply bytes, parsing nothing.
class BarePingPong {
public:
    BarePingPong(QByteArray request, QByteArray reply) : request_(std::move(request)), reply_(std::move(reply)) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listen_, 1) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        server_ = std::thread([this] { Serve(); });
        client_ = ConnectedSocket(ntohs(address.sin_port));
    }
    ~BarePingPong() {
        shutdown(client_, SHUT_RDWR);
        close(client_);
        server_.join();
        close(listen_);
    }
    BarePingPong(const BarePingPong&) = delete;
    BarePingPong& operator=(const BarePingPong&) = delete;

    bool RoundTrip() {
        char reply[512];
        return send(client_, request_.constData(), static_cast<size_t>(request_.size()), MSG_NOSIGNAL) ==
                   request_.size() &&
               ReadExactly(client_, reply, reply_.size());
    }

private:
    void Serve() {
        const int peer = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) return;
        const int on = 1;
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char request[512];
        while (ReadExactly(peer, request, request_.size()) &&
               send(peer, reply_.constData(), static_cast<size_t>(reply_.size()), MSG_NOSIGNAL) == reply_.size()) {
        }
        close(peer);
    }

    QByteArray request_;
    QByteArray reply_;
    int listen_ = -1;
    int client_ = -1;
    std::thread server_;
};

// The bytes the exchange sends and the fake answers for the benchmarked command.
BarePingPong MakeBarePingPong() {
    return {fakedevice::EncodeRequest(0x21, Code, Text),
            fakedevice::EncodeReply(0x21, Code, "0000", "2;", fakedevice::DefaultStatus)};
}

void BM_SendCommandRoundTrip(benchmark::State& state) {
    ProgramLink link;
    for (auto _ : state) {
        if (!link.RoundTrip()) {
            state.SkipWithError("the exchange reported a fault");
            break;
        }
    }
}
BENCHMARK(BM_SendCommandRoundTrip)->UseRealTime();

void BM_BareTcpPingPong(benchmark::State& state) {
    BarePingPong bare = MakeBarePingPong();
    for (auto _ : state) {
        if (!bare.RoundTrip()) {
            state.SkipWithError("the bare peer went away");
            break;
        }
    }
}
BENCHMARK(BM_BareTcpPingPong)->UseRealTime();

// Both round trips interleaved in one run, so that the ratio compares like with like on a busy machine.
void BM_RoundTripRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ProgramLink link;
    BarePingPong bare = MakeBarePingPong();
    Clock::duration exchange{};
    Clock::duration wire{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool exchanged = link.RoundTrip();
        const Clock::time_point middle = Clock::now();
        const bool bounced = bare.RoundTrip();
        const Clock::time_point end = Clock::now();
        if (!exchanged || !bounced) {
            state.SkipWithError("a round trip failed");
            break;
        }
        exchange += middle - start;
        wire += end - middle;
    }
    const auto micros = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    if (state.iterations() > 0 && wire.count() > 0) {
        state.counters["exchange_us"] = micros(exchange);
        state.counters["bare_us"] = micros(wire);
        state.counters["ratio"] = std::chrono::duration<double>(exchange) / std::chrono::duration<double>(wire);
    }
}
BENCHMARK(BM_RoundTripRatio)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
