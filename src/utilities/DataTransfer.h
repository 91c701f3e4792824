#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

#include "device/PacketData.h"

class QIODevice;
struct DeviceReply;

// Block transfers between the registrar and files: the fiscal memory read and write (F1h, F2h) and the packet
// read of a data source (E8h). The loops send, judge and write; the window only shows what the hooks report and
// processes events, so a dead link or a stop ends a transfer after the step under way.

// ---- The loops

struct TransferHooks {
    std::function<void(const DeviceReply*)> Sent;                 // every reply as it arrives
    std::function<void(const DeviceReply*)> Shown;                // a reply whose code and status are shown
    std::function<void(int repeats)> Repeats;                     // the read's repeat counter
    std::function<void(int64_t position, int percent)> Progress;  // after each block or packet
    std::function<void()> Pump;                                   // lets the window process events
    std::function<bool()> StopRequested;
};

enum class TransferEnd {
    Done,
    NoReply,     // no reply to a request
    Refused,     // the error decoder refused a reply: ErrorText holds its text
    DeviceCode,  // a reply with an error code other than "0000"
    BadData,     // a reply without the fields it must carry, or data that does not decode
    OutOfOrder,  // a packet with another number than the next one
    Stopped,
    FileEnded,   // the source file ended before the count of bytes
    FileFailed,  // the file could not be read or written
};
struct TransferResult {
    TransferEnd End = TransferEnd::Done;
    QString ErrorCode;
    QString ErrorText;
    int64_t Bytes = 0;  // ReadPackets: the bytes written to the file
};

// Reads `count` bytes from `start` into `out`, repeating a block that fails up to `repeatLimit` times (0 or
// more). A block shorter than 50 bytes ends the memory.
TransferResult ReadFlash(const QByteArray& password, int64_t start, int count, int repeatLimit, QIODevice& out,
                         const TransferHooks& hooks);
// Writes `count` bytes of `in` from `start` on, 50 bytes a block.
TransferResult WriteFlash(const QByteArray& password, int64_t start, int count, QIODevice& in,
                          const TransferHooks& hooks);
// Reads the numbered packets of the data source chosen before, until an empty packet, into `out`; Progress
// reports the bytes received so far.
TransferResult ReadPackets(const QString& password, QIODevice& out, const TransferHooks& hooks);
