#pragma once
// The fake registrar's own frame encoder and request scanner. It shares no code with the program's link on
// purpose: a fault in the program's framing must not be mirrored here and pass unnoticed.
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

namespace fakedevice {

inline constexpr char Soh = 0x01;
inline constexpr char Etx = 0x03;
inline constexpr char StatusMark = 0x04;
inline constexpr char ChecksumMark = 0x05;
inline constexpr char Nak = 0x15;
inline constexpr char Syn = 0x16;

using StatusBytes = std::array<uint8_t, 6>;
inline constexpr StatusBytes DefaultStatus = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The largest data part a reply frame can carry with a four-character error code (LEN = 30h + d <= FFh).
inline constexpr int MaxReplyData = 0xFF - 0x30;

// The four checksum characters of a 16-bit sum: nibbles from the most significant, each plus 30h.
QByteArray ChecksumChars(uint16_t sum);

// A request frame as the program must send it, trailing 00h included.
QByteArray EncodeRequest(uint8_t seq, uint8_t code, QByteArrayView text);

// A reply frame: 01 LEN SEQ CMD error ';' data 04 S0..S5 05 BCC 03.
QByteArray EncodeReply(uint8_t seq, uint8_t code, QByteArrayView errorCode, QByteArrayView data,
                       const StatusBytes& status);

// Fields as a data part: each one followed by ';' ("010121;1200;"); no fields give an empty data part.
QByteArray JoinFields(const std::vector<QByteArray>& fields);
// A parameter text split at ';' (a trailing ';' ends the last field and starts none).
std::vector<QByteArray> SplitFields(QByteArrayView text);

// The sequence byte that follows seq in the program's counting (20h..7Eh, then 20h again).
uint8_t NextSeq(uint8_t seq);

// One look at the start of a receive buffer.
struct RequestScan {
    enum class Result {
        NeedMore,   // no frame can be judged yet
        Frame,      // a well-formed request (see ChecksumOk)
        Malformed,  // a frame whose length byte does not fit its bytes: the registrar answers NAK
    };
    Result What = Result::NeedMore;
    qsizetype Consumed = 0;  // bytes to drop from the buffer (junk before the frame, the frame, its 00h)
    QByteArray Raw;          // the frame bytes from 01h through 03h (and the 00h when it is there)
    uint8_t Seq = 0;
    uint8_t Code = 0;
    QByteArray Text;
    bool ChecksumOk = false;
};
RequestScan ScanRequest(QByteArrayView buffer);

}  // namespace fakedevice
