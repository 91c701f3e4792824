#pragma once
#include "device/DeviceReply.h"

#include <QByteArray>
#include <QString>

// What the script interpreter needs of the outside: the registrar and the monitor window. Both are narrow so
// that the interpreter runs the same in the monitor, in the tests and in the fuzz target.

// The registrar: a command code and its parameter text in, the reply record out.
class ScriptDevice {
public:
    virtual ~ScriptDevice() = default;
    // Exchanges one command; the record also becomes the last reply. Never null.
    virtual const DeviceReply* Send(int code, const QByteArray& parameterText) = 0;
    // The reply of the last exchange of the program (null before the first one).
    virtual const DeviceReply* LastReply() const = 0;
};

// The monitor's controls that a run writes and reads.
enum class ScriptEdit {
    Code = 1,    // Edit1
    Password,    // Edit2
    Data,        // Edit3
    LineNumber,  // Edit4
    ErrorCode,   // Edit5
    Status,      // Edit6
};

// How a window's own routine for a device command line ended.
enum class CommandLineResult {
    NotHandled,  // the window has no routine of its own: the interpreter sends the line itself
    Sent,        // the registrar answered "0000" and the exchange is shown: the run goes on unless stopped
    Ended,       // the routine showed why the line failed: the pass ends
};

class ScriptWindow {
public:
    virtual ~ScriptWindow() = default;
    // A device command line (code in columns 1-2, password 3-8, separator 9, the rest from 10), through the
    // window's own routine where it has one, so that a run sends and shows lines as resume and step do.
    virtual CommandLineResult ExecuteCommandLine(const QString& line) {
        (void)line;
        return CommandLineResult::NotHandled;
    }
    virtual void AddMemoLine(const QString& line) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void SetEditText(ScriptEdit edit, const QString& text) = 0;
    virtual void RepaintLineNumber() = 0;
    virtual bool NoRepaint() const = 0;  // "Не перерисовывать форму"
    virtual bool NoData() const = 0;     // "Не выводить данные"
    // The variables grid: one more row (the grid never shrinks), a cell, a repaint.
    virtual void AddGridRow() = 0;
    virtual void SetGridCell(int column, int row, const QString& text) = 0;
    virtual void RepaintGrid() = 0;
    // Lets the window handle its pending events ("Стоп" among them), and redraws it.
    virtual void Pump() = 0;
    virtual void Repaint() = 0;
    virtual bool StopRequested() const = 0;
};
