// Script lines per second for lines that reach no device: a loop over %Set, %Oper, %If, %Print and echoed
// comments, through the interpreter with a window that does nothing. The figure is the interpreter's own
// cost per line, without pumping or repainting.
#include "console/script/ScriptEngine.h"
#include "console/script/ScriptHost.h"

#include <benchmark/benchmark.h>

namespace {

class NoDevice final : public ScriptDevice {
public:
    const DeviceReply* Send(int, const QByteArray&) override { return &TheDeviceReply(); }
    const DeviceReply* LastReply() const override { return nullptr; }
};

class NullWindow final : public ScriptWindow {
public:
    void AddMemoLine(const QString&) override {}
    void ShowMessage(const QString&) override {}
    void SetEditText(ScriptEdit, const QString&) override {}
    void RepaintLineNumber() override {}
    bool NoRepaint() const override { return false; }
    bool NoData() const override { return false; }
    void AddGridRow() override {}
    void SetGridCell(int, int, const QString&) override {}
    void RepaintGrid() override {}
    void Pump() override {}
    void Repaint() override {}
    bool StopRequested() const override { return false; }
};

// The loop body has ten lines, read once per round with its While and EndWhile.
QByteArray LoopScript(int rounds) {
    QByteArray script =
        "%DeclareBeg v_\r\n%New i\r\n%New n\r\n%New s\r\n%DeclareEnd\r\n%Set v_i = \"0\"\r\n%Set v_n = \"" +
        QByteArray::number(rounds) + "\"\r\n";
    script +=
        "%While (v_i < v_n)\r\n"
        "%Set v_s = \"abc\"\r\n"
        "%Oper (v_i, 1, 0, v_i)\r\n"
        "%Oper (v_s, \"de\", 5, v_s)\r\n"
        "%If (v_i >= 0)\r\n"
        "%Then\r\n"
        "+ counting\r\n"
        "%Else\r\n"
        "%EndIf\r\n"
        "%Print v_s\r\n"
        "; a comment\r\n"
        "%EndWhile\r\n";
    return script;
}

void BM_ScriptLinesNullWindow(benchmark::State& state) {
    NoDevice device;
    NullWindow window;
    ScriptEngine engine(device, window);
    const QByteArray script = LoopScript(int(state.range(0)));
    int64_t lines = 0;
    for (auto _ : state) {
        engine.RunBytes(script);
        lines += engine.ScriptLineNumber;
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptLinesNullWindow)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
