// Cost of the frame protocol: building request frames and receiving plus decoding reply frames.
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "device/LinkState.h"
#include "device/Receiver.h"
#include "device/ReplyDecoder.h"

#include "fakedevice/FakeFrames.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// The fake registrar's own encoder builds the replies, so the program's decoder is measured on frames it did not make.
QByteArray Reply(const QByteArray& data) {
    return fakedevice::EncodeReply(0x21, 0x80, "0000", data, fakedevice::DefaultStatus);
}

void BuildRequestFrameFixed(benchmark::State& state) {
    const QByteArray text(int(state.range(0)), '7');
    uint8_t frame[MaxRequestFrameSize];
    uint8_t counter = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildRequestFrame(0x61, ++counter, text, frame));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * (text.size() + RequestFrameOverhead));
}
BENCHMARK(BuildRequestFrameFixed)->Arg(0)->Arg(7)->Arg(64)->Arg(219);

void BuildRequestFrameBytes(benchmark::State& state) {
    const QByteArray text(int(state.range(0)), '7');
    uint8_t counter = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RequestFrame(0x61, ++counter, text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildRequestFrameBytes)->Arg(7)->Arg(219);

// One reply as the exchange handles it: the read into the buffer, byte by byte through the receiver, decode.
void ReceiveAndDecodeReply(benchmark::State& state) {
    QByteArray data;
    for (int i = 0; data.size() + 12 <= state.range(0); ++i)
        data += QByteArray::number(100000 + i) + ";";
    const QByteArray frame = Reply(data);
    ResetDeviceLinkState();
    TheDeviceReply().SentCommandCode = 0x80;
    for (auto _ : state) {
        PrepareReceiverForSend();
        ClearRawReceived();
        LoadReceiveBuffer(frame);
        while (!Receiver().FrameComplete && ReceiveNextByte() == 1) {
        }
        Receiver().FrameComplete = 0;
        benchmark::DoNotOptimize(DecodeReply());
    }
    if (TheDeviceReply().StatusFlags != 0) state.SkipWithError("the reply did not decode");
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * frame.size());
    ResetDeviceLinkState();
}
BENCHMARK(ReceiveAndDecodeReply)->Arg(0)->Arg(12)->Arg(96)->Arg(200);

// Many replies back to back in one buffer, as a busy link would deliver them.
void ReceiveReplyStream(benchmark::State& state) {
    const QByteArray frame = Reply("010121;1200;");
    QByteArray stream;
    while (stream.size() + frame.size() <= ReceiveBufferSize)
        stream += frame;
    const int framesPerRead = int(stream.size() / frame.size());
    ResetDeviceLinkState();
    int64_t frames = 0;
    for (auto _ : state) {
        LoadReceiveBuffer(stream);
        while (ReceiveNextByte() == 1) {
            if (Receiver().FrameComplete) {
                Receiver().FrameComplete = 0;
                ++frames;
            }
        }
        ClearRawReceived();
    }
    benchmark::DoNotOptimize(frames);
    state.SetItemsProcessed(state.iterations() * framesPerRead);
    ResetDeviceLinkState();
}
BENCHMARK(ReceiveReplyStream);

}  // namespace

BENCHMARK_MAIN();
