// Cost of one monitor line: appending to the message memo when it already holds 100 000 lines. The monitor adds
// two lines per command and one per echoed comment, so the cost must not grow with what the memo holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <memory>

#include "ui/Controls.h"

namespace {

// A frame line as the monitor writes it.
QString FrameLine(int n) {
    return QStringLiteral("PC: +!`482917;%1;1;Текст строки;\x05").arg(n) + QStringLiteral("0?12");
}

// A shown memo as the monitor has it, already holding the given number of lines.
std::unique_ptr<TMemo> FilledMemo(int lines) {
    auto memo = std::make_unique<TMemo>();
    memo->setReadOnly(true);
    memo->setUndoRedoEnabled(false);
    memo->resize(700, 400);
    memo->show();
    QStringList text;
    text.reserve(lines);
    for (int i = 0; i < lines; ++i)
        text.append(FrameLine(i));
    memo->Lines->Assign(text);
    QApplication::processEvents();
    return memo;
}

// The append alone.
void AppendToMemo(benchmark::State& state) {
    const std::unique_ptr<TMemo> memo = FilledMemo(int(state.range(0)));
    int n = int(state.range(0));
    for (auto _ : state)
        memo->Lines->Add(FrameLine(++n));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AppendToMemo)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The append followed by the pump the monitor does after each command line, which lays out and paints it.
void AppendAndPaint(benchmark::State& state) {
    const std::unique_ptr<TMemo> memo = FilledMemo(int(state.range(0)));
    int n = int(state.range(0));
    for (auto _ : state) {
        memo->Lines->Add(FrameLine(++n));
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AppendAndPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
