#pragma once
#include <QString>
#include <cstdint>

// Module state of the device link: the frame receiver, its receive buffer and the exchange's own values.
// One instance each, used from the GUI thread only. ResetDeviceLinkState (Exchange.h) puts all of it back
// to its start values.

enum RxStateId : uint8_t {
    RxIdle = 0,
    RxLength = 1,
    RxSequence = 2,
    RxCommand = 3,
    RxErrorCode = 4,
    RxData = 5,
    RxStatusMark = 6,
    RxStatus = 7,
    RxChecksumMark = 8,
    RxChecksum = 9,
    RxEnd = 10,
};
inline constexpr int RxStateCount = 11;

// ReceiveErrorMarks: a NAK and an early 03h replace the whole byte; the decoder adds the checksum mark.
inline constexpr uint8_t MarkChecksum = 0x01;
inline constexpr uint8_t MarkNak = 0x04;
inline constexpr uint8_t MarkEarlyEnd = 0x08;

inline constexpr int ReceiveBufferSize = 500;
inline constexpr int ErrorTextSize = 20;
inline constexpr int DataTextSize = 300;

struct ReceiverRecord {
    uint8_t RxState = RxIdle;
    uint8_t RxByte = 0;
    uint32_t RxSum = 0;
    uint8_t DataLength = 0;
    uint8_t RxIndex = 0;
    int32_t ErrorTextIndex = 0;
    uint32_t ReceivedBcc = 0;
    uint8_t ReceivedSeq = 0;
    uint8_t StatusBuffer[6] = {};
    char ErrorText[ErrorTextSize] = {};
    char DataText[DataTextSize] = {};
    uint8_t EtxSeen = 0;
    uint8_t ReceiveErrorMarks = 0;
    uint8_t FrameComplete = 0;
    int32_t SynCount = 0;
    // Set when the frame under way has passed its SEQ byte, so that the exchange can tell its own answer
    // from a frame it cannot attribute.
    uint8_t SequenceTaken = 0;
};

struct ReceiveArea {
    uint8_t ReceiveBuffer[ReceiveBufferSize] = {};
    int32_t ReceiveCount = 0;
    int32_t ReceivePosition = 0;
};

struct ExchangeState {
    int32_t LastCommandCode = 0;
    char LastParameterText[300] = {};
    uint8_t SequenceNumber = 0;
    uint8_t PreviousSequence = 0;
    int32_t RetryCount = 0;
    // The last exchange was decoded, so RepeatLastCommand may send it again.
    bool RepeatReady = false;
    // The last exchange's frame went out and the link held until its reply wait ended.
    bool RequestDelivered = false;
    bool LinkReserved = false;
    bool ExchangeRunning = false;
    QString LogFileName;
    QString LogFilePath;
};

// One instance each for the whole run. The receiver and its buffer are plain constant-initialised objects,
// reached without a guard on every byte.
extern ReceiverRecord ReceiverInstance;
extern ReceiveArea ReceiveAreaInstance;
inline ReceiverRecord& Receiver() {
    return ReceiverInstance;
}
inline ReceiveArea& ReceiveBufferArea() {
    return ReceiveAreaInstance;
}
ExchangeState& LinkState();
