#pragma once
#include "console/script/ScriptHost.h"

class TForm28;
class ScriptEngine;

// The monitor as the script interpreter sees it: its memo, edits and boxes, the variables window, the registrar
// through the command layer, and device command lines through the monitor's own routine, which resume and step
// use as well.
class MonitorScriptHost final : public ScriptDevice, public ScriptWindow {
public:
    explicit MonitorScriptHost(TForm28& form) : form_(form) {}
    // The interpreter whose counts the monitor mirrors before it lets other handlers run.
    void SetEngine(const ScriptEngine* engine) { engine_ = engine; }

    const DeviceReply* Send(int code, const QByteArray& parameterText) override;
    const DeviceReply* LastReply() const override;

    CommandLineResult ExecuteCommandLine(const QString& line) override;
    void AddMemoLine(const QString& line) override;
    void ShowMessage(const QString& text) override;
    void SetEditText(ScriptEdit edit, const QString& text) override;
    void RepaintLineNumber() override;
    bool NoRepaint() const override;
    bool NoData() const override;
    void AddGridRow() override;
    void SetGridCell(int column, int row, const QString& text) override;
    void RepaintGrid() override;
    void Pump() override;
    void Repaint() override;
    bool StopRequested() const override;

private:
    void MirrorCounts();

    TForm28& form_;
    const ScriptEngine* engine_ = nullptr;
};
