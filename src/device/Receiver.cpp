/*
 * Parses reply frames one byte at a time. LoadReceiveBuffer fills the receive area, and
 * ReceiveNextByte takes its next byte, copies it into the reply record's raw bytes and dispatches
 * it through a handler table indexed by the receiver's state. Each handler checks or stores its
 * byte, adds it to RxSum and names the next state. SYN, SOH, NAK and ETX are intercepted before
 * dispatch. The results stay in the shared receiver record for the exchange to read.
 * PrepareReceiverForSend, RestartReceiver and ClearRawReceived each clear their part before a new
 * exchange.
 */
#include "device/Receiver.h"

#include "device/DeviceReply.h"
#include "device/Frame.h"

#include <cstring>

namespace {

// RawReceived keeps a terminator, so it takes at most this many bytes; later bytes are still parsed.
constexpr int RawReceivedCapacity = int(sizeof(DeviceReply::RawReceived)) - 1;
// An error code that runs on this far without its ';' cannot be a code: the frame is dropped.
constexpr int ErrorTextCapacity = ErrorTextSize - 1;

void AppendRawReceived(uint8_t byte) {
    DeviceReply& reply = TheDeviceReply();
    // A negative length is treated like a full record, and nothing is stored.
    if (reply.RawReceivedLength < 0 || reply.RawReceivedLength >= RawReceivedCapacity) return;
    reply.RawReceived[reply.RawReceivedLength++] = char(byte);
    reply.RawReceived[reply.RawReceivedLength] = '\0';
}

void HandleIdle() {
    ReceiverRecord& rx = Receiver();
    rx.RxSum = 0;
    // The sum restarts on every idle byte, and only 01h opens a frame. SequenceTaken is cleared so
    // the new frame does not inherit the old one's SEQ.
    if (rx.RxByte == Soh) {
        rx.SequenceTaken = 0;
        rx.RxState = RxLength;
    } else {
        rx.RxState = RxIdle;
    }
}

void HandleLength() {
    ReceiverRecord& rx = Receiver();
    // A LEN below 30h drops the frame. Otherwise 35h, for example, announces 5 data bytes after
    // the error code's ';'.
    if (rx.RxByte < 0x30) {
        rx.RxState = RxIdle;
        return;
    }
    rx.DataLength = uint8_t(rx.RxByte - 0x30);
    rx.RxSum += rx.RxByte;
    rx.RxState = RxSequence;
}

void HandleSequence() {
    ReceiverRecord& rx = Receiver();
    if (rx.RxByte < 0x20) {
        rx.RxState = RxIdle;
        return;
    }
    // SEQ is kept less 20h, on the counter-mod-95 scale that SequenceByte adds 20h to.
    rx.ReceivedSeq = uint8_t(rx.RxByte - 0x20);
    rx.SequenceTaken = 1;
    rx.RxSum += rx.RxByte;
    rx.RxState = RxCommand;
}

void HandleCommand() {
    ReceiverRecord& rx = Receiver();
    rx.RxSum += rx.RxByte;
    rx.RxIndex = 0;
    rx.DataText[0] = '\0';
    rx.ErrorText[0] = '\0';
    rx.ErrorTextIndex = 0;
    rx.RxState = RxErrorCode;
}

void HandleErrorCode() {
    ReceiverRecord& rx = Receiver();
    if (rx.RxByte == ';') {
        rx.RxSum += rx.RxByte;
        rx.ErrorText[rx.ErrorTextIndex] = '\0';
        rx.ErrorTextIndex = 0;
        // With a data length of 0 the data state is skipped, and the next byte must be the 04h
        // mark.
        rx.RxState = rx.DataLength > 0 ? RxData : RxStatusMark;
        return;
    }
    // At 19 characters without a ';' the frame is dropped, which keeps the terminator inside
    // ErrorText.
    if (rx.ErrorTextIndex < 0 || rx.ErrorTextIndex >= ErrorTextCapacity) {
        rx.RxState = RxIdle;
        return;
    }
    rx.RxSum += rx.RxByte;
    rx.ErrorText[rx.ErrorTextIndex++] = char(rx.RxByte);
    // Terminated after every character, so a frame that ends early leaves no stale characters behind.
    rx.ErrorText[rx.ErrorTextIndex] = '\0';
    rx.RxState = RxErrorCode;
}

void HandleData() {
    ReceiverRecord& rx = Receiver();
    // RxIndex is one byte, so the text and its terminator always fit in DataText.
    static_assert(DataTextSize > 256);
    rx.DataText[rx.RxIndex++] = char(rx.RxByte);
    rx.DataText[rx.RxIndex] = '\0';
    rx.RxSum += rx.RxByte;
    // With DataLength 3, the third data byte moves the receiver on to the status mark.
    rx.RxState = rx.RxIndex >= rx.DataLength ? RxStatusMark : RxData;
}

void HandleStatusMark() {
    ReceiverRecord& rx = Receiver();
    if (rx.RxByte != StatusMark) {
        rx.RxState = RxIdle;
        return;
    }
    rx.RxIndex = 0;
    rx.RxSum += StatusMark;
    rx.RxState = RxStatus;
}

void HandleStatus() {
    ReceiverRecord& rx = Receiver();
    // RxIndex was zeroed at the 04h mark, so exactly six status bytes are taken.
    rx.StatusBuffer[rx.RxIndex++] = rx.RxByte;
    rx.RxSum += rx.RxByte;
    rx.RxState = rx.RxIndex >= 6 ? RxChecksumMark : RxStatus;
}

void HandleChecksumMark() {
    ReceiverRecord& rx = Receiver();
    if (rx.RxByte != ChecksumMark) {
        rx.RxState = RxIdle;
        return;
    }
    rx.RxIndex = 0;
    rx.ReceivedBcc = 0;
    rx.RxSum += ChecksumMark;
    rx.RxState = RxChecksum;
}

void HandleChecksum() {
    ReceiverRecord& rx = Receiver();
    // Each character minus 30h is one nibble; the characters are not summed.
    rx.ReceivedBcc = rx.ReceivedBcc * 16u + uint32_t(rx.RxByte) - 0x30u;
    ++rx.RxIndex;
    rx.RxState = rx.RxIndex >= 4 ? RxEnd : RxChecksum;
}

void HandleEnd() {
    ReceiverRecord& rx = Receiver();
    // Any byte after the four checksum characters completes the frame, but only 03h sets EtxSeen.
    rx.FrameComplete = 1;
    if (rx.RxByte == Etx) rx.EtxSeen = 1;
    rx.RxState = RxIdle;
}

}  // namespace

const RxStateHandler RxStateHandlers[RxStateCount] = {
    HandleIdle,       HandleLength, HandleSequence,     HandleCommand,  HandleErrorCode, HandleData,
    HandleStatusMark, HandleStatus, HandleChecksumMark, HandleChecksum, HandleEnd,
};

int ReceiveNextByte() {
    ReceiveArea& area = ReceiveBufferArea();
    ReceiverRecord& rx = Receiver();
    // An out-of-range position or count empties the area, and 0 tells the caller there is nothing
    // to parse.
    if (area.ReceivePosition < 0 || area.ReceiveCount > ReceiveBufferSize ||
        area.ReceivePosition >= area.ReceiveCount) {
        area.ReceivePosition = 0;
        area.ReceiveCount = 0;
        return 0;
    }
    const uint8_t byte = area.ReceiveBuffer[area.ReceivePosition++];
    // The area is emptied after its last byte, so the next call returns 0 until LoadReceiveBuffer
    // refills it.
    if (area.ReceivePosition >= area.ReceiveCount) {
        area.ReceivePosition = 0;
        area.ReceiveCount = 0;
    }
    rx.RxByte = byte;
    if (rx.RxState >= RxStateCount) rx.RxState = RxIdle;

    // SYN is counted and kept out of the raw bytes, yet the current state's handler still sees it
    // as its byte.
    if (byte == Syn) {
        ++rx.SynCount;
        RxStateHandlers[rx.RxState]();
        return 1;
    }
    AppendRawReceived(byte);
    switch (byte) {
        // An SOH anywhere abandons the frame under way and starts a new one.
        case Soh:
            rx.RxState = RxIdle;
            RxStateHandlers[RxIdle]();
            break;
        // A NAK runs no handler. It ends the frame with EtxSeen and replaces every earlier mark
        // with MarkNak.
        case Nak:
            rx.RxState = RxIdle;
            rx.EtxSeen = 1;
            rx.ReceiveErrorMarks = MarkNak;
            break;
        case Etx:
            // An ETX that comes before the four checksum characters are done marks an early end.
            // HandleEnd then completes the frame in both cases.
            if (rx.RxState != RxEnd) rx.ReceiveErrorMarks = MarkEarlyEnd;
            rx.RxState = RxEnd;
            RxStateHandlers[RxEnd]();
            break;
        default:
            RxStateHandlers[rx.RxState]();
            break;
    }
    return 1;
}

// Only the decoded fields and marks are cleared. The parse state, FrameComplete and SequenceTaken
// are left for RestartReceiver.
void ForgetReceivedFrame() {
    ReceiverRecord& rx = Receiver();
    std::memset(rx.StatusBuffer, 0, sizeof rx.StatusBuffer);
    rx.DataText[0] = '\0';
    rx.ErrorText[0] = '\0';
    rx.ErrorTextIndex = 0;
    rx.EtxSeen = 0;
    rx.ReceiveErrorMarks = 0;
}

void PrepareReceiverForSend() {
    ForgetReceivedFrame();
    Receiver().SynCount = 0;
}

void RestartReceiver() {
    ReceiverRecord& rx = Receiver();
    rx.RxState = RxIdle;
    rx.FrameComplete = 0;
    rx.SequenceTaken = 0;
    ReceiveArea& area = ReceiveBufferArea();
    area.ReceiveCount = 0;
    area.ReceivePosition = 0;
}

int LoadReceiveBuffer(QByteArrayView bytes) {
    ReceiveArea& area = ReceiveBufferArea();
    // Bytes past 500 are dropped, and the count actually loaded is returned.
    const int count = int(qMin<qsizetype>(bytes.size(), ReceiveBufferSize));
    std::memset(area.ReceiveBuffer, 0, sizeof area.ReceiveBuffer);
    if (count > 0) std::memcpy(area.ReceiveBuffer, bytes.data(), size_t(count));
    area.ReceiveCount = count;
    area.ReceivePosition = 0;
    return count;
}

// Empties the reply's raw bytes, so AppendRawReceived starts again at the record's first byte.
void ClearRawReceived() {
    DeviceReply& reply = TheDeviceReply();
    reply.RawReceivedLength = 0;
    reply.RawReceived[0] = '\0';
}
