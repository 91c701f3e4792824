// The article window's upload of 1000 articles against the fake registrar on loopback, in lines per second,
// beside the fake's own rate: a bare client that sends the same 24h frames one at a time and reads each reply.
// The upload processes events and moves its progress bar between lines; it should keep at least 95% of the
// bare rate. The ratio is printed after the runs.
#include "bench/BenchLink.h"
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
#include <chrono>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <vector>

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

// The program's link to a fake registrar, connected and past the handshake.
class ProgramLink {
public:
    ProgramLink() = default;
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

private:
    fakedevice::FakeRegistrar fake_;
    BenchLink link_{fake_.Port()};
};

// Reads until the byte that ends a frame (or, with last 0, until atLeast bytes came).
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

// A client of a second fake registrar that sends the same article frames one at a time, parsing nothing.
class BareClient {
public:
    BareClient() : fd_(ConnectLoopback(fake_.Port())) {
        send(fd_, "123456789", 9, MSG_NOSIGNAL);
        if (!ReadUntil(fd_, 0, 5)) throw std::runtime_error("no ready word");
        uint8_t seq = 0x20;
        for (const QString& line : ArticleLines()) {
            frames_.push_back(fakedevice::EncodeRequest(seq, 0x24, ("482917;" + line).toLatin1()));
            seq = fakedevice::NextSeq(seq);
        }
    }
    ~BareClient() { close(fd_); }
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    bool SendAll() {
        for (const QByteArray& frame : frames_) {
            send(fd_, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL);
            if (!ReadUntil(fd_, fakedevice::Etx, 1)) return false;
        }
        return true;
    }

private:
    fakedevice::FakeRegistrar fake_;
    int fd_;
    std::vector<QByteArray> frames_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration runs the bare client and the window's upload one after the other, so that a change of the
// machine's load touches both alike; the rates and their ratio come from the sums.
void UploadAgainstBareClient(benchmark::State& state) {
    ProgramLink link;
    BareClient bare;
    Form20->Memo1->Lines->Assign(ArticleLines());
    Form20->Show();
    double bareSeconds = 0;
    double uploadSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!bare.SendAll()) state.SkipWithError("the bare client got no reply");
        bareSeconds += Seconds(start);
        start = std::chrono::steady_clock::now();
        Form20->Button2->Click();
        uploadSeconds += Seconds(start);
        if (Form20->ProgressBar1->Position() != Lines) state.SkipWithError("the upload did not finish");
    }
    Form20->Hide();
    const double lines = static_cast<double>(Lines) * static_cast<double>(state.iterations());
    bareRate = lines / bareSeconds;
    uploadRate = lines / uploadSeconds;
    state.counters["bare_lines_per_s"] = bareRate;
    state.counters["upload_lines_per_s"] = uploadRate;
    state.counters["upload_percent"] = 100.0 * uploadRate / bareRate;
}

}  // namespace

BENCHMARK(UploadAgainstBareClient)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bareRate > 0 && uploadRate > 0)
        std::printf("upload %.0f lines/s, bare client %.0f lines/s: %.1f%% of the fake's own rate\n", uploadRate,
                    bareRate, 100.0 * uploadRate / bareRate);
    app.DestroyForms();
    return 0;
}
