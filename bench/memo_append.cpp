// Cost of one monitor line: appending to the message memo when it already holds 100 000 lines. The monitor adds
// two lines per command and one per echoed comment, so this must not grow with what the memo holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "ui/Controls.h"

namespace {

constexpr int FilledLines = 100000;

// A frame line as the monitor writes it.
QString FrameLine(int n) {
    return QStringLiteral("PC: +!`482917;%1;1;Текст строки;\x05").arg(n) + QStringLiteral("0?12");
}

void AppendToFullMemo(benchmark::State& state) {
    TMemo memo;
    memo.setReadOnly(true);
    memo.setUndoRedoEnabled(false);
    memo.resize(700, 400);
    memo.show();
    QStringList lines;
    lines.reserve(FilledLines);
    for (int i = 0; i < FilledLines; ++i)
        lines.append(FrameLine(i));
    memo.Lines->Assign(lines);
    QApplication::processEvents();

    int n = FilledLines;
    for (auto _ : state) {
        memo.Lines->Add(FrameLine(++n));
        // The monitor pumps after each command line: the new line is laid out and painted.
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lines_held"] = double(memo.Lines->Count());
}
BENCHMARK(AppendToFullMemo)->Unit(benchmark::kMicrosecond);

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
