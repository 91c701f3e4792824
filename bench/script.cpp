// Script lines per second for lines that reach no device: a loop over %Set, %Oper, %If, %Print and echoed
// comments, through the interpreter with a window that does nothing (its own cost per line), and through the
// monitor shown offscreen (what pumping and repainting add per line).
#include "console/Unit28.h"
#include "console/Unit40.h"
#include "console/script/ScriptEngine.h"
#include "console/script/ScriptHost.h"
#include "state/Unit2.h"
#include "ui/TApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>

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

// ---- through the monitor ----

// The same loop run by "Выполнить" of the monitor, shown offscreen: each line read pumps events and repaints
// the line number, so the difference to the null window is what pumping and repainting cost per line.
void BM_ScriptLinesMonitor(benchmark::State& state) {
    static bool formsMade = false;
    if (!formsMade) {
        Application->CreateForm(Form2);
        Application->CreateForm(Form28);
        Application->CreateForm(Form40);
        formsMade = true;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loop.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(LoopScript(int(state.range(0))));
    file.close();
    Form28->Show();
    Form28->ScriptFileName = path;
    Form28->ComboBox1->Clear();
    Form28->ComboBox1->Items->Add(path);
    Form28->ComboBox1->SetItemIndex(0);
    QApplication::processEvents();
    int64_t lines = 0;
    for (auto _ : state) {
        Form28->Memo1->Clear();
        Form28->Button6->Click();
        lines += Form28->ScriptLineNumber;
    }
    Form28->Hide();
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptLinesMonitor)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TApplication app;
    // The run ends with "Конец файла!": every box is answered at once.
    app.SetHooks({[](const TMessageBoxRequest&) { return mrOk; },
                  [](const TFileDialogRequest&) -> std::optional<QString> { return std::nullopt; },
                  [](TForm&) { return mrCancel; }});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
