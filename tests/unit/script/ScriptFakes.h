/*
 * These fakes stand in for the registrar and the window of ScriptEngine, so a test can run a
 * script from bytes and then inspect what it did. FakeDevice records each Send, takes the next
 * queued answer and builds from it a DeviceReply record and a raw frame shaped by the answer's
 * Kind. FakeWindow stores memo lines, messages, edit texts and grid cells, and counts repaints and
 * pumps. A test can set Stop directly, through a line budget or from its callbacks. Rig connects
 * both fakes to one engine with a fixed random source and turns script lines into CR LF-ended code
 * page 1251 bytes.
 */
#pragma once
// Fakes of the interpreter's two interfaces: a registrar answering from a queue of reply records, and a window
// that records what a run writes.
#include "console/script/ScriptEngine.h"
#include "console/script/ScriptHost.h"
#include "device/DeviceReply.h"
#include "platform/Cp1251.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace scripttest {

// One answer of the fake registrar.
struct FakeAnswer {
    // Shape decides what Send builds: a normal reply, no reply, a reply flagged with a checksum
    // mismatch, or a NAK.
    enum class Kind { Ok, Silence, BadChecksum, Nak } Shape = Kind::Ok;
    QByteArray ErrorCode = "0000";
    std::vector<QByteArray> Fields;
    // These are the values the record stores. Send sets bit 7 on each one when it puts them in the
    // raw frame.
    uint8_t Status[6] = {0, 0, 0, 0, 0, 0};
};

// A normal-shaped answer with the given error code and data fields.
inline FakeAnswer Answer(QByteArray errorCode = "0000", std::vector<QByteArray> fields = {}) {
    FakeAnswer answer;
    answer.ErrorCode = std::move(errorCode);
    answer.Fields = std::move(fields);
    return answer;
}
inline FakeAnswer Shaped(FakeAnswer::Kind kind) {
    FakeAnswer answer;
    answer.Shape = kind;
    return answer;
}

// One Send as the engine made it. The defaulted == lets whole vectors of them be compared.
struct SentCommand {
    int Code = 0;
    QByteArray Text;
    friend bool operator==(const SentCommand&, const SentCommand&) = default;
};

class FakeDevice final : public ScriptDevice {
public:
    std::deque<FakeAnswer> Answers;  // used in order; an empty queue answers "0000" without data
    std::vector<SentCommand> Sent;
    std::function<void()> DuringExchange;  // runs inside each exchange (a "Стоп" pressed meanwhile)

    // The record and its field storage are cleared on every call. The returned pointer therefore
    // describes only the latest exchange, and the Fields pointers point into storage_.
    const DeviceReply* Send(int code, const QByteArray& parameterText) override {
        Sent.push_back({code, parameterText});
        if (DuringExchange) DuringExchange();
        // An empty queue gives a default FakeAnswer: Ok, error code "0000", no fields.
        FakeAnswer answer = Answers.empty() ? FakeAnswer() : Answers.front();
        if (!Answers.empty()) Answers.pop_front();
        record_ = DeviceReply();
        storage_.clear();
        record_.SentCommandCode = code;
        // The sent frame is 01h, a length byte of 20h + 11 + the text length, 21h, the code, the
        // text, 05h, "0123" and 03h. FrameAfterStart rebuilds the same bytes after the 01h.
        const QByteArray frame = QByteArray("\x01") + char(0x20 + 11 + parameterText.size()) + "\x21" + char(code) +
                                 parameterText + "\x05" + "0123" + "\x03";
        // qstrncpy stops at the size of the record's buffer.
        qstrncpy(record_.SentFrame, frame.constData(), sizeof record_.SentFrame);
        QByteArray raw;
        switch (answer.Shape) {
            case FakeAnswer::Kind::Silence:
                record_.StatusFlags = NoReply;
                break;
            case FakeAnswer::Kind::Nak:
                record_.StatusFlags = NakReceived;
                raw = "\x15";
                break;
            case FakeAnswer::Kind::BadChecksum:
                record_.StatusFlags = ChecksumMismatch;
                record_.ChecksumError = 1;
                // Only the raw bytes and the mismatch flag are set; the error code and the fields
                // stay empty.
                raw =
                    QByteArray("\x01") + "5!" + char(code) + "0000;\x04" + QByteArray(6, '\x80') + "\x05" + "9999\x03";
                break;
            case FakeAnswer::Kind::Ok: {
                QByteArray data;
                for (size_t i = 0; i < answer.Fields.size(); ++i)
                    data += (i ? ";" : "") + answer.Fields[i];
                raw = QByteArray("\x01") + "5!" + char(code) + answer.ErrorCode + ";" + data + "\x04";
                for (uint8_t b : answer.Status)
                    raw += char(b | 0x80);
                raw +=
                    "\x05"
                    "0123\x03";
                storage_ = answer.Fields;
                // At most MaxReplyFields pointers are filled, while FieldCount keeps the full
                // number of fields.
                for (size_t i = 0; i < storage_.size() && i < size_t(MaxReplyFields); ++i)
                    record_.Fields[i] = storage_[i].constData();
                record_.FieldCount = int(storage_.size());
                qstrncpy(record_.ErrorCode, answer.ErrorCode.constData(), sizeof record_.ErrorCode);
                for (int i = 0; i < 6; ++i)
                    record_.StatusBytes[i] = answer.Status[i] & 0x7F;
                break;
            }
        }
        // The raw reply and its length go into the record, and the memo's "FP: " line is made from
        // them.
        std::memcpy(record_.RawReceived, raw.constData(), size_t(raw.size()));
        record_.RawReceivedLength = int(raw.size());
        // LastReply returns this record from now on. Before the first Send it returns null.
        last_ = &record_;
        return &record_;
    }
    const DeviceReply* LastReply() const override { return last_; }

    // The whole frame after its 01h, as the memo shows it.
    static QString FrameAfterStart(int code, const QByteArray& text) {
        return QString::fromLatin1(QByteArray(1, char(0x20 + 11 + text.size())) + "\x21" + char(code) + text + "\x05" +
                                   "0123" + "\x03");
    }

private:
    DeviceReply record_;
    std::vector<QByteArray> storage_;
    const DeviceReply* last_ = nullptr;
};

// Its public fields work two ways: as settings a test sets before a run (the two checkboxes, Stop,
// StopAfterLines, OnPump, CommandLines) and as records the test reads afterwards.
class FakeWindow final : public ScriptWindow {
public:
    QStringList Memo;
    QStringList Messages;
    std::map<ScriptEdit, QString> Edits;
    std::map<std::pair<int, int>, QString> Grid;
    int GridRowsAdded = 0;
    int Pumps = 0;
    int Repaints = 0;
    int LineNumberRepaints = 0;
    int GridRepaints = 0;
    bool NoRepaintChecked = false;
    bool NoDataChecked = false;
    bool Stop = false;
    int StopAfterLines = -1;  // stop once this many line numbers have been shown (a line budget)
    std::function<void()> OnPump;
    std::vector<QString> LineNumbers;
    // A routine of the window's own for device lines; empty: the interpreter sends them itself.
    std::function<CommandLineResult(const QString&)> CommandLines;
    QStringList CommandLinesGiven;

    // With no routine set, NotHandled lets the engine send the line itself. Otherwise the line is
    // recorded and the routine's result is passed back.
    CommandLineResult ExecuteCommandLine(const QString& line) override {
        if (!CommandLines) return CommandLineResult::NotHandled;
        CommandLinesGiven << line;
        return CommandLines(line);
    }

    void AddMemoLine(const QString& line) override { Memo << line; }
    void ShowMessage(const QString& text) override { Messages << text; }
    // Every LineNumber text is also logged in order. Reaching the budget sets Stop, which
    // StopRequested reports at the engine's next check.
    void SetEditText(ScriptEdit edit, const QString& text) override {
        Edits[edit] = text;
        if (edit == ScriptEdit::LineNumber) {
            LineNumbers.push_back(text);
            if (StopAfterLines >= 0 && int(LineNumbers.size()) >= StopAfterLines) Stop = true;
        }
    }
    void RepaintLineNumber() override { ++LineNumberRepaints; }
    bool NoRepaint() const override { return NoRepaintChecked; }
    bool NoData() const override { return NoDataChecked; }
    void AddGridRow() override { ++GridRowsAdded; }
    void SetGridCell(int column, int row, const QString& text) override { Grid[{column, row}] = text; }
    void RepaintGrid() override { ++GridRepaints; }
    void Pump() override {
        ++Pumps;
        if (OnPump) OnPump();
    }
    void Repaint() override { ++Repaints; }
    bool StopRequested() const override { return Stop; }

    // Returns empty text for an edit that was never set.
    QString Edit(ScriptEdit edit) const {
        const auto it = Edits.find(edit);
        return it == Edits.end() ? QString() : it->second;
    }
};

// An engine over both fakes, with a fixed random source.
struct Rig {
    FakeDevice device;
    FakeWindow window;
    // Declared after device and window, so both already exist when the engine is built from them.
    ScriptEngine engine{device, window};

    Rig() {
        ScriptEngine::Hooks hooks;
        // A fixed random value makes any output that depends on it repeatable.
        hooks.Random = [] { return 12345; };
        engine.SetHooks(hooks);
    }
    // Runs the lines joined with CR LF (and a final CR LF).
    void Run(const QStringList& lines) { engine.RunBytes(Bytes(lines)); }
    // A line that cannot be converted to code page 1251 becomes "?". Each line ends with CR LF.
    static QByteArray Bytes(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += ToCp1251(line).value_or(QByteArray("?")) + "\r\n";
        return bytes;
    }
    // Searches only the first VariableCount entries. An undeclared name gives "<undeclared>",
    // which a test can tell apart from an empty value.
    QString Value(const QString& name) const {
        for (int i = 0; i < engine.VariableCount; ++i)
            if (engine.Variables[size_t(i)].Name == name) return engine.Variables[size_t(i)].Value;
        return QStringLiteral("<undeclared>");
    }
};

}  // namespace scripttest
