// Arbitrary bytes as a script, and as the replies its device lines and calls get, through the interpreter with
// a window that does nothing: nothing may overrun, hang or leave a table out of its bounds. Each input is held
// to a line budget through the stop check, so that endless loops end.
#include "console/script/ScriptEngine.h"
#include "console/script/ScriptHost.h"
#include "device/DeviceReply.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Aborts the process, so the fuzzer records the input as a crash.
void Check(bool condition) {
    if (!condition) std::abort();
}

// The number of line-number updates after which the window's stop check asks the engine to stop,
// so that a script with an endless loop still ends.
constexpr int kLineBudget = 3000;

// Replies cut from the second part of the input: one shape byte, then what that shape takes.
class BytesDevice final : public ScriptDevice {
public:
    // The bytes after the script are the reply source. They are only pointed at, so they must
    // outlive the device.
    BytesDevice(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Before building a reply, this checks what the engine sends: a code from 0x20 to 0xFF and a
    // parameter text of at most 219 bytes with no byte below 0x20. The reply's shape then comes
    // from the next input byte.
    const DeviceReply* Send(int code, const QByteArray& parameterText) override {
        Check(code >= 0x20 && code <= 0xFF);
        Check(parameterText.size() <= 219);
        for (const char byte : parameterText)
            Check(uint8_t(byte) >= 0x20);
        // Both the record and the field buffers start fresh on each send, so nothing from an
        // earlier reply leaks into this one.
        record_ = DeviceReply();
        fields_.clear();
        const uint8_t shape = Next();
        // The literal is split into pieces so that a hex escape cannot swallow the characters
        // after it: joined, "\x01" and "5" would read as a single escape.
        std::memcpy(record_.SentFrame,
                    "\x01"
                    "5!!482917;\x05"
                    "0123\x03",
                    16);
        // Remainders 0, 1 and 2 give a missing reply, a checksum error and a NAK. Remainders 3 and
        // 4 give data. Once the input is used up, Next returns 0x83 (131), and 131 % 5 = 1, so
        // every further reply is a checksum error.
        switch (shape % 5) {
            case 0:
                record_.StatusFlags = NoReply;
                break;
            case 1:
                record_.StatusFlags = ChecksumMismatch;
                record_.ChecksumError = 1;
                break;
            case 2:
                record_.StatusFlags = NakReceived;
                record_.RawReceived[0] = 0x15;
                record_.RawReceivedLength = 1;
                break;
            default: {
                // The received bytes: arbitrary, of arbitrary length, then the fields split from what follows.
                const size_t rawLength = Next() % 40;
                for (size_t i = 0; i < rawLength; ++i)
                    record_.RawReceived[i] = char(Next());
                // With the high bit of the shape set and at least 8 bytes, bytes 4 to 7 are forced
                // to "0000" instead of being left to the input.
                if (shape & 0x80 && rawLength >= 8) std::memcpy(record_.RawReceived + 4, "0000", 4);
                record_.RawReceivedLength = int(rawLength);
                // From zero up to MaxReplyFields fields, each shorter than 24 bytes.
                const int count = Next() % (MaxReplyFields + 1);
                for (int i = 0; i < count; ++i) {
                    QByteArray field;
                    const size_t length = Next() % 24;
                    for (size_t k = 0; k < length; ++k)
                        field.append(char(Next()));
                    fields_.push_back(field);
                }
                // The pointers are taken only after every field is in the vector. They stay valid
                // only while the vector holds these fields, that is, until the next send clears
                // it.
                for (size_t i = 0; i < fields_.size(); ++i)
                    record_.Fields[i] = fields_[i].constData();
                record_.FieldCount = int(fields_.size());
                // Each status byte is kept to 7 bits.
                for (uint8_t& b : record_.StatusBytes)
                    b = Next() & 0x7F;
                break;
            }
        }
        // LastReply gives null until the first send, and then the latest record.
        last_ = &record_;
        return &record_;
    }
    const DeviceReply* LastReply() const override { return last_; }

private:
    // Past the end of the data this returns 0x83 instead of reading further, so the reply source
    // is never overrun.
    uint8_t Next() { return offset_ < size_ ? data_[offset_++] : 0x83; }

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    DeviceReply record_;
    std::vector<QByteArray> fields_;
    const DeviceReply* last_ = nullptr;
};

// A window that draws nothing; it only checks its arguments and counts line-number updates for the
// budget.
class NullWindow final : public ScriptWindow {
public:
    // These are set from input flag bits and answer NoData and NoRepaint, so both paths of the
    // engine get exercised.
    bool Muted = false;
    bool Still = false;
    int Lines = 0;

    void AddMemoLine(const QString&) override {}
    void ShowMessage(const QString& text) override { Check(!text.isEmpty()); }
    void SetEditText(ScriptEdit edit, const QString&) override {
        if (edit == ScriptEdit::LineNumber) ++Lines;
    }
    void RepaintLineNumber() override {}
    bool NoRepaint() const override { return Still; }
    bool NoData() const override { return Muted; }
    void AddGridRow() override {}
    // Grid cells must stay within columns 0 to 3 and rows 1 to MaxVariables.
    void SetGridCell(int column, int row, const QString&) override {
        Check(column >= 0 && column <= 3 && row >= 1 && row <= ScriptEngine::MaxVariables);
    }
    void RepaintGrid() override {}
    void Pump() override {}
    void Repaint() override {}
    bool StopRequested() const override { return Lines >= kLineBudget; }
};

}  // namespace

// Input layout: a flags byte, a byte for the high bits of the script length, the script, then the
// reply bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The hooks are installed once per process. Sleep only checks its argument and never waits,
    // and Now returns a fixed time, so the same input always runs the same way.
    static const bool hooked = [] {
        ClockHooks hooks;
        hooks.Sleep = [](int milliseconds) { Check(milliseconds >= 0); };
        hooks.Now = [] {
            LocalTime t;
            t.Year = 2026;
            t.Month = 12;
            t.Day = 31;
            t.Hour = 23;
            t.Minute = 59;
            t.Second = 58;
            t.DayOfWeek = 4;
            return t;
        };
        SetClockHooks(hooks);
        return true;
    }();
    (void)hooked;
    const uint8_t flags = data[0];
    // The length is data[1] shifted left by 4, joined with the top nibble of the flags: at most
    // 4095, and cut to the bytes present. Example: data[1] = 0x02 and flags = 0x5A give 0x20 | 5 =
    // 37 bytes.
    const size_t scriptLength = std::min<size_t>(size - 2, size_t(data[1]) << 4 | (flags >> 4));
    const QByteArray script(reinterpret_cast<const char*>(data + 2), qsizetype(scriptLength));
    BytesDevice device(data + 2 + scriptLength, size - 2 - scriptLength);
    NullWindow window;
    // Bit 0 mutes data, bit 1 stops repaints, and bit 2 makes the run's second argument 1 or 2.
    window.Muted = flags & 1;
    window.Still = flags & 2;
    ScriptEngine engine(device, window);
    ScriptEngine::Hooks hooks;
    // A linear congruential sequence seeded from the flags, so each input repeats its random
    // values. The shift by one leaves a non-negative 31-bit result.
    uint32_t state = flags;
    hooks.Random = [&state] {
        state = state * 1103515245u + 12345u;
        return int32_t(state >> 1);
    };
    engine.SetHooks(hooks);
    engine.RunBytes(script, 1 + (flags >> 2 & 1));

    // After any run, the counts and depths must stay within the engine's tables. A depth may be
    // -1.
    Check(engine.VariableCount >= 0 && engine.VariableCount <= ScriptEngine::MaxVariables);
    Check(engine.WhileCount >= 0 && engine.WhileCount <= ScriptEngine::MaxBlocks);
    Check(engine.IfCount >= 0 && engine.IfCount <= ScriptEngine::MaxBlocks);
    Check(engine.WhileDepth >= -1 && engine.WhileDepth < ScriptEngine::MaxBlocks);
    Check(engine.IfDepth >= -1 && engine.IfDepth < ScriptEngine::MaxBlocks);
    Check(engine.DeclarationState >= 0 && engine.DeclarationState <= 3);
    for (const ScriptVariable& variable : engine.Variables)
        Check(variable.Value.size() <= ScriptEngine::MaxValueLength);
    // The stop check ends the run soon after the budget is reached. This bound allows at most 2 ×
    // 3001 = 6002 line-number updates.
    Check(window.Lines <= 2 * (kLineBudget + 1));
    return 0;
}
