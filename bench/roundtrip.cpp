// One command's round trip through SendCommand on loopback, beside a bare TCP ping-pong of the same request and
// reply bytes. Against the fake registrar the ratio holds the fake's own work too; against a peer that answers
// from canned reply bytes (patching only SEQ and the checksum) it is what the program adds per command.
#include "bench/BenchLink.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int Code = 0x4A;
constexpr char Text[] = "482917;";

// The program's link to the fake, connected and past the handshake.
class ProgramLink {
public:
    ProgramLink() = default;
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

    bool RoundTrip() {
        const DeviceReply* reply = SendCommand(Code, Text);
        return reply->StatusFlags == 0 && reply->FieldCount == 1;
    }

private:
    fakedevice::FakeRegistrar fake_;
    BenchLink link_{fake_.Port()};
};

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
        int port = 0;
        listen_ = ListenLoopback(port);
        server_ = std::thread([this] { Serve(); });
        client_ = ConnectLoopback(port);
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

// A registrar stand-in that does no work of its own: it takes the ID_DEV, answers the ready word, then answers
// every request with the same canned reply bytes, patching only the sequence byte and the checksum.
class CannedPeer {
public:
    explicit CannedPeer(QByteArray reply) : reply_(std::move(reply)) {
        listen_ = ListenLoopback(port_);
        server_ = std::thread([this] { Serve(); });
    }
    ~CannedPeer() {
        shutdown(listen_, SHUT_RDWR);
        server_.join();
        close(listen_);
    }
    CannedPeer(const CannedPeer&) = delete;
    CannedPeer& operator=(const CannedPeer&) = delete;

    int Port() const { return port_; }

private:
    void Serve() {
        const int peer = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) return;
        const int on = 1;
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char request[512];
        if (ReadExactly(peer, request, 9) &&
            send(peer, ReadyWord, sizeof ReadyWord - 1, MSG_NOSIGNAL) == qsizetype(sizeof ReadyWord - 1)) {
            // Reads as the bare peer does, one receive per request as a rule; a request frame is 01 LEN SEQ ...,
            // where LEN - 20h counts LEN through 05h, and four checksum bytes, 03h and 00h follow.
            qsizetype held = 0;
            for (;;) {
                const ssize_t n = recv(peer, request + held, sizeof request - size_t(held), 0);
                if (n <= 0) break;
                held += n;
                if (held < 2) continue;
                const qsizetype frame = 2 + (uint8_t(request[1]) - 0x20) - 1 + 4 + 2;
                if (frame > qsizetype(sizeof request)) break;
                if (held < frame) continue;
                Patch(uint8_t(request[2]));
                if (send(peer, reply_.constData(), size_t(reply_.size()), MSG_NOSIGNAL) != reply_.size()) break;
                std::memmove(request, request + frame, size_t(held - frame));
                held -= frame;
            }
        }
        close(peer);
    }

    // The reply's SEQ byte and its four checksum characters (the sum of LEN through 05h, a nibble each + 30h).
    void Patch(uint8_t seq) {
        char* frame = reply_.data();
        frame[2] = char(seq);
        const qsizetype checksumAt = reply_.size() - 5;
        unsigned sum = 0;
        for (qsizetype i = 1; i < checksumAt; ++i)
            sum += uint8_t(frame[i]);
        for (int nibble = 0; nibble < 4; ++nibble)
            frame[checksumAt + nibble] = char(0x30 + ((sum >> (12 - 4 * nibble)) & 0x0F));
    }

    QByteArray reply_;
    int listen_ = -1;
    int port_ = 0;
    std::thread server_;
};

// The program's link to the canned peer, connected and past the handshake.
class CannedLink {
public:
    CannedLink() : peer_(fakedevice::EncodeReply(0x21, Code, "0000", "2;", fakedevice::DefaultStatus)) {}
    CannedLink(const CannedLink&) = delete;
    CannedLink& operator=(const CannedLink&) = delete;

    static bool RoundTrip() {
        const DeviceReply* reply = SendCommand(Code, Text);
        return reply->StatusFlags == 0 && reply->FieldCount == 1;
    }
    // The system calls an exchange cannot do without (the look for stale bytes, the request, the reply), made
    // on the same socket with nothing of the program around them: the floor of the overhead ratio.
    bool SystemCallsOnly() {
        static const QByteArray req = fakedevice::EncodeRequest(0x21, Code, Text);
        char b[512];
        (void)!recv(link_.Handle(), b, 512, MSG_DONTWAIT);
        (void)!send(link_.Handle(), req.constData(), size_t(req.size()), MSG_NOSIGNAL);
        return recv(link_.Handle(), b, 512, 0) > 0;
    }

private:
    CannedPeer peer_;
    BenchLink link_{peer_.Port()};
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

// The middle one of the samples.
double Median(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    const auto middle = samples.begin() + std::ptrdiff_t(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// A program round trip and a bare one interleaved in one run, so that both meet the same load of a busy
// machine. The ratio is that of the median round trips, which the odd descheduled one does not move.
template <class Link, bool SystemCallsOnly = false>
void InterleavedRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Link link;
    BarePingPong bare = MakeBarePingPong();
    std::vector<double> exchange;
    std::vector<double> wire;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        bool exchanged;
        if constexpr (SystemCallsOnly)
            exchanged = link.SystemCallsOnly();
        else
            exchanged = link.RoundTrip();
        const Clock::time_point middle = Clock::now();
        const bool bounced = bare.RoundTrip();
        const Clock::time_point end = Clock::now();
        if (!exchanged || !bounced) {
            state.SkipWithError("a round trip failed");
            break;
        }
        exchange.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        wire.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
    }
    const double exchangeMedian = Median(exchange);
    const double wireMedian = Median(wire);
    if (wireMedian > 0) {
        state.counters["exchange_us"] = exchangeMedian;
        state.counters["bare_us"] = wireMedian;
        state.counters["ratio"] = exchangeMedian / wireMedian;
    }
}

// What the exchange and the fake registrar together add to the wire.
void BM_RoundTripRatio(benchmark::State& state) {
    InterleavedRatio<ProgramLink>(state);
}
BENCHMARK(BM_RoundTripRatio)->UseRealTime();

// What the program adds per command: the peer answers from canned bytes. Goal: a ratio of 1.10 or less.
void BM_ProgramOverheadRatio(benchmark::State& state) {
    InterleavedRatio<CannedLink>(state);
}
BENCHMARK(BM_ProgramOverheadRatio)->UseRealTime();
// The floor: what the exchange's own system calls cost beside the bare ping-pong's two.
void BM_SystemCallFloorRatio(benchmark::State& state) {
    InterleavedRatio<CannedLink, true>(state);
}
BENCHMARK(BM_SystemCallFloorRatio)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
