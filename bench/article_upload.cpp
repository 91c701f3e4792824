// The article window's upload of 1000 articles against the fake registrar on loopback, in lines per second,
// beside the fake's own rate: a bare client that sends the same 24h frames one at a time and reads each reply.
// The upload processes events and moves its progress bar between lines; it should keep at least 95% of the
// bare rate. The ratio is printed after the runs.
#include "app/Unit1.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "fakedevice/FakeFrames.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Socket.h"
#include "sales/Unit20.h"
#include "state/Unit2.h"
#include "ui/TApplication.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Lines = 1000;
double uploadRate = 0;
double bareRate = 0;

QStringList ArticleLines() {
    QStringList lines;
    for (int i = 1; i <= Lines; ++i)
        lines.append(QStringLiteral("%1;Article %1;%2.50;1;1;").arg(i).arg(i % 100));
    return lines;
}

void UploadThroughTheWindow(benchmark::State& state) {
    fakedevice::FakeRegistrar fake;
    TClientSocket socket;
    socket.Host = QStringLiteral("127.0.0.1");
    socket.Port = fake.Port();
    socket.Open();
    if (!IsReadyAnswer(RunIdDevHandshake(socket, "123456789", Timings().HandshakeSeries).Answer))
        throw std::runtime_error("handshake with the fake registrar failed");
    SetDeviceLink(
        DeviceLink{&socket, [] { return QStringLiteral("127.0.0.1"); }, [] { return QStringLiteral("123456789"); }});
    Form20->Memo1->Lines->Assign(ArticleLines());
    Form20->Show();
    for (auto _ : state) {
        Form20->Button2->Click();
        if (Form20->ProgressBar1->Position() != Lines) state.SkipWithError("the upload did not finish");
    }
    Form20->Hide();
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(Lines) * state.iterations(), benchmark::Counter::kIsRate);
    SetDeviceLink({});
    socket.Close();
    ResetDeviceLinkState();
}

int Connect(int port) {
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

// Reads until the byte that ends a frame (or the handshake's fifth byte).
bool ReadUntil(int fd, char last, int atLeast) {
    char buffer[512];
    int got = 0;
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        got += static_cast<int>(n);
        if (got >= atLeast && (last == 0 || buffer[n - 1] == last)) return true;
    }
}

void BareClient(benchmark::State& state) {
    fakedevice::FakeRegistrar fake;
    const int fd = Connect(fake.Port());
    send(fd, "123456789", 9, MSG_NOSIGNAL);
    if (!ReadUntil(fd, 0, 5)) throw std::runtime_error("no ready word");
    std::vector<QByteArray> frames;
    uint8_t seq = 0x20;
    for (const QString& line : ArticleLines()) {
        frames.push_back(fakedevice::EncodeRequest(seq, 0x24, ("482917;" + line).toLatin1()));
        seq = fakedevice::NextSeq(seq);
    }
    for (auto _ : state) {
        for (const QByteArray& frame : frames) {
            send(fd, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL);
            if (!ReadUntil(fd, fakedevice::Etx, 1)) state.SkipWithError("no reply");
        }
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(Lines) * state.iterations(), benchmark::Counter::kIsRate);
    close(fd);
}

// Keeps each run's rate for the ratio printed at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("lines_per_second");
            if (found == run.counters.end()) continue;
            const double rate = found->second.value;
            (run.benchmark_name().find("Bare") != std::string::npos ? bareRate : uploadRate) = rate;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(UploadThroughTheWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TApplication app;
    TApplicationHooks hooks;
    hooks.MessageBox = [](const TMessageBoxRequest&) { return mrOk; };
    app.SetHooks(hooks);
    app.CreateForm(Form2);
    app.CreateForm(Form20);

    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (bareRate > 0 && uploadRate > 0)
        std::printf("upload %.0f lines/s, bare client %.0f lines/s: %.1f%% of the fake's own rate\n", uploadRate,
                    bareRate, 100.0 * uploadRate / bareRate);
    app.DestroyForms();
    return 0;
}
