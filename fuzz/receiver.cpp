// Arbitrary bytes through the frame receiver and the reply decoder, in reads of arbitrary sizes, after a
// request of arbitrary code: nothing may overrun, and every decoded record must keep its invariants.
#include "device/Receiver.h"
#include "FuzzSupport.h"
#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/ExchangeLog.h"
#include "device/Frame.h"
#include "device/LinkState.h"
#include "device/ReplyDecoder.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using fuzz::Check;
using fuzz::CheckReplyRecord;

// A reply frame with a correct checksum around arbitrary bytes (four of them as the error code, the rest as
// data), so that the decoder's splitting and text rules see arbitrary data of frames that pass. Built in place in
// one buffer of the largest frame's size: the run's time goes into the receiver, not into the heap.
QByteArrayView WellFormedFrame(uint8_t seq, const uint8_t* data, size_t size) {
    static char frame[fuzz::MaxReplyFrameSize];
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t codeLength = qMin<size_t>(size, 4);
    const size_t length =
        fuzz::BuildReplyFrame(frame, uint8_t(0x20 | seq), QByteArrayView(bytes, qsizetype(codeLength)),
                              QByteArrayView(bytes + codeLength, qsizetype(size - codeLength)), uint8_t(0x80 | seq));
    return {frame, qsizetype(length)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    ResetDeviceLinkState();
    const int code = data[0];
    const size_t firstRead = data[1];
    const uint8_t shape = data[2];
    data += 3;
    size -= 3;
    if (shape & 1) {
        const QByteArrayView framed = WellFormedFrame(uint8_t(shape >> 1), data, size);
        data = reinterpret_cast<const uint8_t*>(framed.data());
        size = size_t(framed.size());
    }

    // The request side: framing and the log's masking take the same bytes as a parameter text.
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(qMin<size_t>(size, 230)));
    const QByteArray frame = RequestFrame(code, uint8_t(size), text);
    Check(frame.isEmpty() == (text.size() > MaxParameterTextLength));
    const QByteArray masked = MaskedParameterText(code, text);
    Check(masked.count(';') == text.count(';'));

    TheDeviceReply().SentCommandCode = code;
    PrepareReceiverForSend();
    size_t offset = 0;
    size_t chunk = firstRead == 0 ? size : firstRead;
    while (offset < size) {
        const size_t count = qMin(chunk, size - offset);
        LoadReceiveBuffer(QByteArrayView(reinterpret_cast<const char*>(data + offset), qsizetype(count)));
        offset += count;
        while (ReceiveNextByte() == 1) {
            Check(Receiver().RxState < RxStateCount);
            Check(Receiver().ErrorTextIndex >= 0 && Receiver().ErrorTextIndex < ErrorTextSize);
            if (Receiver().FrameComplete) {
                DecodeReply();
                CheckReplyRecord(false);
                Receiver().FrameComplete = 0;
                PrepareReceiverForSend();
            }
        }
        chunk = chunk * 3 % 97 + 1;
    }
    DecodeReply();
    CheckReplyRecord(true);
    return 0;
}
