/*
 * Connects the script interpreter to the monitor window. Sends go through the command layer and
 * leave their reply in Form2->LastReply, which LastReply reads back. Command lines go through the
 * form's own routine with the run's failure texts. The memo, edits, boxes and Form40's grid take
 * the interpreter's output. Before each pump or repaint, the interpreter's line and variable
 * counts are copied to the form, so handlers that run in between see current counts.
 */
#include "console/MonitorScriptHost.h"

#include "console/Unit28.h"
#include "console/Unit40.h"
#include "console/script/ScriptEngine.h"
#include "device/Exchange.h"
#include "state/Unit2.h"
#include "ui/Dialogs.h"

const DeviceReply* MonitorScriptHost::Send(int code, const QByteArray& parameterText) {
    DeviceReply* reply = SendCommand(code, parameterText);
    // Kept as the shared last reply, so a later LastReply call returns the reply of this send.
    Form2->LastReply = reply;
    return reply;
}

const DeviceReply* MonitorScriptHost::LastReply() const {
    return Form2->LastReply;
}

CommandLineResult MonitorScriptHost::ExecuteCommandLine(const QString& line) {
    // A run ends a failed line with texts of its own; resume and step have theirs.
    static const TForm28::CommandLineTexts runTexts{QStringLiteral("Ошибка выполнении команды. Таймаут."),
                                                    QStringLiteral("Ошибка выполнения команды.")};
    // Any outcome other than Sent ends the run.
    return form_.ExecuteCommandLine(line, runTexts) == TForm28::CommandLineOutcome::Sent ? CommandLineResult::Sent
                                                                                         : CommandLineResult::Ended;
}

void MonitorScriptHost::AddMemoLine(const QString& line) {
    form_.Memo1->Lines->Add(line);
}

void MonitorScriptHost::ShowMessage(const QString& text) {
    ::ShowMessage(text);
}

void MonitorScriptHost::SetEditText(ScriptEdit edit, const QString& text) {
    switch (edit) {
        case ScriptEdit::Code:
            form_.Edit1->SetText(text);
            break;
        case ScriptEdit::Password:
            form_.Edit2->SetText(text);
            break;
        case ScriptEdit::Data:
            form_.Edit3->SetText(text);
            break;
        case ScriptEdit::LineNumber:
            form_.Edit4->SetText(text);
            break;
        case ScriptEdit::ErrorCode:
            form_.Edit5->SetText(text);
            break;
        case ScriptEdit::Status:
            form_.Edit6->SetText(text);
            break;
    }
}

void MonitorScriptHost::RepaintLineNumber() {
    form_.Edit4->Repaint();
}

bool MonitorScriptHost::NoRepaint() const {
    return form_.CheckBox1->Checked();
}

bool MonitorScriptHost::NoData() const {
    return form_.CheckBox2->Checked();
}

void MonitorScriptHost::AddGridRow() {
    TStringGrid* grid = Form40->StringGrid1;
    grid->SetRowCount(grid->RowCount() + 1);
}

void MonitorScriptHost::SetGridCell(int column, int row, const QString& text) {
    TStringGrid* grid = Form40->StringGrid1;
    // Grows the grid when the row lies past its end: row 7 in a 5-row grid makes it 8 rows. A
    // lower row never shrinks it.
    if (row >= grid->RowCount()) grid->SetRowCount(row + 1);
    grid->SetCells(column, row, text);
}

void MonitorScriptHost::RepaintGrid() {
    Form40->StringGrid1->Repaint();
}

void MonitorScriptHost::Pump() {
    MirrorCounts();
    // Counts are mirrored before messages are processed, because a handler that runs here may
    // number rows by them.
    form_.App().ProcessMessages();
}

void MonitorScriptHost::Repaint() {
    MirrorCounts();
    form_.Repaint();
}

bool MonitorScriptHost::StopRequested() const {
    return form_.StopAsked();
}

void MonitorScriptHost::MirrorCounts() {
    // "Переменные" may be pressed in the middle of a run: it numbers the rows by the monitor's count.
    if (engine_ == nullptr) return;
    form_.ScriptLineNumber = engine_->ScriptLineNumber;
    form_.VariableCount = engine_->VariableCount;
}
