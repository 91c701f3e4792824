// Fiscal memory read and write and a firmware read of 64 KiB through the program's block loops against the fake
// registrar on loopback, beside the fake's own rate for the same requests sent one at a time by a bare client.
// The ratio (program / bare, blocks per second) is what the loops and the exchange cost a transfer.
#include "bench/BenchLink.h"
#include "device/DeviceApi.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Socket.h"
#include "utilities/DataTransfer.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

constexpr int ImageBytes = 64 * 1024;
constexpr int PacketBytes = 100;

QByteArray Image() {
    QByteArray bytes(ImageBytes, '\0');
    for (int i = 0; i < ImageBytes; ++i)
        bytes[i] = static_cast<char>(i * 13 + 5);
    return bytes;
}

// The fake serves one connection at a time, so the program and the bare client each have their own.
fakedevice::FakeRegistrar& ProgramFake() {
    static fakedevice::FakeRegistrar fake;
    return fake;
}
fakedevice::FakeRegistrar& BareFake() {
    static fakedevice::FakeRegistrar fake;
    return fake;
}

// A client of the fake that sends ready-made request frames one at a time and reads each reply to its 03h.
class BareClient {
public:
    BareClient() {
        fd_ = ConnectLoopback(BareFake().Port());
        char word[5];
        if (send(fd_, "123456789", 9, MSG_NOSIGNAL) != 9 || recv(fd_, word, sizeof word, MSG_WAITALL) != 5)
            throw std::runtime_error("handshake with the fake registrar failed");
    }
    ~BareClient() { close(fd_); }
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    bool Exchange(int code, const QByteArray& text) {
        const QByteArray frame = fakedevice::EncodeRequest(seq_, static_cast<uint8_t>(code), text);
        seq_ = fakedevice::NextSeq(seq_);
        if (send(fd_, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL) != frame.size()) return false;
        // One reply at a time, so the reply is complete once its 03h has arrived.
        char buffer[512];
        for (;;) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            if (std::memchr(buffer, fakedevice::Etx, static_cast<size_t>(n)) != nullptr) return true;
        }
    }

private:
    int fd_ = -1;
    uint8_t seq_ = 0x20;
};

using Clock = std::chrono::steady_clock;

// Runs the program's transfer and the bare client's requests in turn, and reports both rates and their ratio.
void Compare(benchmark::State& state, int blocks, const std::function<bool()>& program,
             const std::function<bool(BareClient&)>& bare) {
    BenchLink link(ProgramFake().Port());
    BareClient client;
    Clock::duration programTime{};
    Clock::duration bareTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool moved = program();
        const Clock::time_point middle = Clock::now();
        const bool bounced = bare(client);
        const Clock::time_point end = Clock::now();
        if (!moved || !bounced) {
            state.SkipWithError("a transfer failed");
            return;
        }
        programTime += middle - start;
        bareTime += end - middle;
    }
    const double runs = static_cast<double>(state.iterations());
    const double programRate = blocks * runs / std::chrono::duration<double>(programTime).count();
    const double bareRate = blocks * runs / std::chrono::duration<double>(bareTime).count();
    state.counters["program_blocks_per_s"] = programRate;
    state.counters["bare_blocks_per_s"] = bareRate;
    state.counters["ratio"] = programRate / bareRate;
}

void BM_FlashRead(benchmark::State& state) {
    ProgramFake().SetFlash(Image());
    BareFake().SetFlash(Image());
    constexpr int blocks = ImageBytes / FlashBlockBytes + 1;
    Compare(
        state, blocks,
        [] {
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            return ReadFlash("482917", 0, ImageBytes, 2, out, {}).End == TransferEnd::Done &&
                   out.data().size() == ImageBytes;
        },
        [](BareClient& client) {
            for (int address = 0; address <= ImageBytes; address += FlashBlockBytes)
                if (!client.Exchange(0xF1, "482917;" + QByteArray::number(address) + ';')) return false;
            return true;
        });
}
BENCHMARK(BM_FlashRead)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

void BM_FlashWrite(benchmark::State& state) {
    const QByteArray image = Image();
    constexpr int blocks = (ImageBytes + FlashBlockBytes - 1) / FlashBlockBytes;
    Compare(
        state, blocks,
        [&] {
            QBuffer in;
            in.setData(image);
            in.open(QIODevice::ReadOnly);
            return WriteFlash("482917", 0, ImageBytes, in, {}).End == TransferEnd::Done;
        },
        [&](BareClient& client) {
            for (int address = 0; address < ImageBytes; address += FlashBlockBytes) {
                const QByteArray block = image.mid(address, FlashBlockBytes);
                const QByteArray text = "482917;" + QByteArray::number(address) + ';' +
                                        QByteArray::number(block.size()) + ';' + FlashWriteField(block) + ';';
                if (!client.Exchange(0xF2, text)) return false;
            }
            return true;
        });
}
BENCHMARK(BM_FlashWrite)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

void BM_FirmwareRead(benchmark::State& state) {
    ProgramFake().SetFirmware(Image(), PacketBytes);
    BareFake().SetFirmware(Image(), PacketBytes);
    constexpr int blocks = (ImageBytes + PacketBytes - 1) / PacketBytes + 2;  // E7h, the packets, the empty one
    Compare(
        state, blocks,
        [] {
            SetDataSource("482917", 5, QString(), 0);
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            return ReadPackets("482917", out, {}).End == TransferEnd::Done && out.data().size() == ImageBytes;
        },
        [](BareClient& client) {
            if (!client.Exchange(0xE7, "482917;5;;;")) return false;
            for (int packet = 0; packet < blocks - 1; ++packet)
                if (!client.Exchange(0xE8, "482917;")) return false;
            return true;
        });
}
BENCHMARK(BM_FirmwareRead)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
