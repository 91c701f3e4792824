// The ID_DEV handshake against an endpoint the input scripts: silent waits, answers in pieces, a closed peer, a
// reset, a stop asked for between waits. The nine ID_DEV bytes go out first, the answer is what came up to its
// first zero byte, only the bare ready word counts as ready, a command sent while it waits touches nothing, and
// the link is free again afterwards.
#include "device/Handshake.h"
#include "FuzzSupport.h"
#include "device/Exchange.h"
#include "device/LinkStream.h"
#include "platform/Cp1251.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using fuzz::Check;
using fuzz::InputBytes;

class ScriptedEndpoint final : public LinkStream {
public:
    explicit ScriptedEndpoint(InputBytes& input) : input_(input) {}

    QByteArray Written;
    int Calls = 0;

    bool WaitForData(int) override {
        Touch();
        return input_.Next() % 4 != 0;
    }
    int Read(void* buffer, int count) override {
        Touch();
        const uint8_t how = input_.Next();
        if (how == 0xFF) throw ESocketError("reset");
        if (how % 8 == 0) return 0;
        // Mostly the ready word, now and then with something around it, else arbitrary bytes.
        QByteArray answer = how % 8 == 1 ? QByteArray(ReadyWord) : input_.Take(how % 32);
        if (how % 8 == 2) answer.prepend(input_.Take(input_.Next() % 3)).append(input_.Take(input_.Next() % 3));
        const int taken = int(qMin<qsizetype>(answer.size(), count));
        std::memcpy(buffer, answer.constData(), size_t(taken));
        return taken;
    }
    int ReadPending(void*, int) override { return Unexpected(); }
    int ReadWithin(void*, int, int) override { return Unexpected(); }
    int Write(const void* buffer, int count) override {
        Touch();
        Written.append(static_cast<const char*>(buffer), count);
        if (input_.Next() == 0xFE) throw ESocketError("reset while writing");
        return count;
    }

private:
    // Everything the handshake does, it does with the link reserved.
    void Touch() {
        ++Calls;
        Check(LinkReserved());
    }
    static int Unexpected() {
        Check(false);
        return 0;
    }

    InputBytes& input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputBytes input(data, size);
    ResetDeviceLinkState();
    const uint8_t shape = input.Next();
    Timings().WaitsPerSeries = 1 + shape % 4;
    Timings().WaitSliceMs = 0;
    const int series = 1 + (shape >> 2) % 4;
    const QString idDevText = FromCp1251(input.Take(input.Next() % 12));
    const QByteArray idDev = IdDevBytes(idDevText);
    Check(idDev.size() == 9);

    ScriptedEndpoint endpoint(input);
    HandshakeHooks hooks;
    const int abortAfter = shape >> 4;
    int waits = 0;
    hooks.BeforeWait = [&] {
        ++waits;
        // Events pumped meanwhile may send a command: it must not reach the endpoint.
        if (waits == 2) {
            const int calls = endpoint.Calls;
            Check(IsNoReply(SendCommand(0x21, "482917;")));
            Check(endpoint.Calls == calls);
        }
    };
    if (abortAfter != 0) hooks.AbortRequested = [&] { return waits >= abortAfter; };
    const HandshakeResult result = RunIdDevHandshake(endpoint, idDev, series, hooks);

    Check(!LinkReserved());
    Check(endpoint.Written == idDev);
    Check(!result.Answer.contains('\0'));
    Check(result.Answer.size() < 500);
    Check(waits <= series * Timings().WaitsPerSeries);
    if (result.Aborted) Check(result.Answer.isEmpty() && !result.StreamFailed);
    Check(IsReadyAnswer(result.Answer) == (result.Answer == ReadyWord));
    return 0;
}
