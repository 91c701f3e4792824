#pragma once
// A registrar behind its TCP endpoint, for tests and for trying the tool by hand: a real server on its own
// thread (the program's exchange blocks the thread that calls it, so the fake must never share it).
#include "fakedevice/FakeFrames.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace fakedevice {

// The word the endpoint answers once it has attached the registrar, and the one it answers otherwise.
inline constexpr char ReadyWord[] = "READY";
inline constexpr char RefusalWord[] = "NODEV";

// Device text as the wire carries it (code page 1251). A C string is taken as UTF-8, a QString as text;
// a QByteArray goes out unchanged.
class WireText {
public:
    WireText(const char* utf8);     // NOLINT(google-explicit-constructor): literals read naturally in tests
    WireText(const QString& text);  // NOLINT(google-explicit-constructor)
    WireText(QByteArray bytes) : bytes_(std::move(bytes)) {}  // NOLINT(google-explicit-constructor)
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A request as the registrar understood it: the command code and the parameter text.
struct Request {
    int Code = 0;
    QByteArray Text;

    Request() = default;
    Request(int code, const WireText& text) : Code(code), Text(text.Bytes()) {}
    friend bool operator==(const Request&, const Request&) = default;
};
void PrintTo(const Request& request, std::ostream* out);

// One request frame as it arrived.
struct ReceivedFrame {
    QByteArray Raw;         // from 01h through 03h (and the 00h that followed it)
    int Seq = 0;            // the sequence byte as sent
    Request Req;            // code and parameter text (empty for a frame whose length did not fit)
    bool Accepted = false;  // false: answered with NAK (bad length or checksum)
};

// How the endpoint answers the nine ID_DEV bytes.
enum class Handshake {
    Ready,            // the ready word when the ID_DEV matches, the refusal word when it does not
    Silent,           // nothing at all
    WrongWord,        // a five-letter word that is not the ready word
    WordWithLineEnd,  // the ready word followed by CR LF
    LateWord,         // the ready word after a pause
    Close,            // closes the connection
    Reset,            // resets the connection
};

// One fault of the script; each is consumed by the next request frame.
struct Fault {
    enum class Kind {
        Error,          // reply with this error code and no fields
        Silence,        // no answer
        Split,          // the reply written in pieces with a pause between them
        Prefix,         // SYN bytes or junk written before the reply frame
        BadChecksum,    // the reply's checksum is off by one
        EarlyEtx,       // the reply breaks off with 03h inside its data part
        Nak,            // a single NAK byte
        TrailingFrame,  // after the reply, a second frame with the next sequence byte and "STALE" as data
        WrongSeq,       // the reply carries another sequence byte
        Close,          // the connection is closed without an answer
        Reset,          // the connection is reset without an answer
        None,           // answered as usual (holds a place in the script)
        CloseAfter,     // the answer, then the connection is closed (the link drops between two requests)
    };
    Kind What = Kind::Silence;
    QByteArray Bytes;        // Error: the code; Prefix: the bytes
    int PauseMs = 0;         // Split: between pieces; TrailingFrame: before the trailing frame
    std::vector<int> Cuts;   // Split: offsets into the frame where a new piece starts (default: the middle)
    bool ThenRight = false;  // WrongSeq: follow with the right reply

    static Fault Error(const WireText& code);
    static Fault Silence();
    static Fault Split(int pauseMs, std::vector<int> cuts = {});
    static Fault Syn(int count);
    static Fault Junk(QByteArray bytes);
    static Fault BadChecksum();
    static Fault EarlyEtx();
    static Fault Nak();
    static Fault TrailingFrame(int pauseMs = 0);
    static Fault WrongSeq(bool thenRight = false);
    static Fault Close();
    static Fault Reset();
    static Fault None();
    static Fault CloseAfter();
};

struct FakeOptions {
    QByteArray Host = "127.0.0.1";
    int Port = 0;                    // 0: any free port (see FakeRegistrar::Port)
    QByteArray IdDev = "123456789";  // empty: every ID_DEV is accepted
    // Identification of the 80h reply.
    WireText Model = "FAKE-01";
    WireText Version = "3.01";
    WireText ThirdText = "ZZ00000001";
    int LogoMemory = 96;      // field 6
    int LogoWidth = 384;      // field 7
    int LineWidth = 42;       // field 8
    int TaxGroups = 8;        // field 9
    int PaymentForms = 10;    // field 10
    bool NarrowTape = false;  // bit 40h of the 28h option byte (57 mm paper)
};

class FakeRegistrar {
public:
    // Listens at once; throws std::runtime_error when the address cannot be bound.
    explicit FakeRegistrar(FakeOptions options = {});
    ~FakeRegistrar();
    FakeRegistrar(const FakeRegistrar&) = delete;
    FakeRegistrar& operator=(const FakeRegistrar&) = delete;

    int Port() const { return port_; }
    QString Host() const { return QString::fromLatin1(options_.Host); }

    // Behaviour; each call takes effect from the next handshake or request on.
    void SetHandshake(Handshake mode, int lateMs = 0);
    void SetIdDev(QByteArray idDev);
    void SetStatusBytes(const StatusBytes& status);
    // Receipt state, status byte 2 without bit 7: the receipt commands move it (open 1, sale 2, non-fiscal 5,
    // annulment 9, bit 10h for a return, closed 0).
    void SetReceiptState(uint8_t state);
    uint8_t ReceiptState() const;
    void SetErrorCode(const WireText& code);  // of every reply the registrar builds itself
    // Every request with this code gets this answer until ClearReplies (the status bytes stay the set ones).
    void Reply(int code, const WireText& errorCode, std::vector<WireText> fields = {});
    // The next request with this code gets this answer; queued before Reply's.
    void ReplyOnce(int code, const WireText& errorCode, std::vector<WireText> fields = {});
    void ClearReplies();
    void AddFault(Fault fault, int times = 1);
    void Script(std::initializer_list<Fault> faults);
    int PendingFaults() const;
    // The Nth request from now on (1 for the next) meets this fault; those before it that the faults already
    // queued do not cover are answered as usual.
    void FaultOnRequest(int n, Fault fault);

    // Registrar state that set/read command pairs share, by read code and key (the key field of the
    // request, for example the header line of 23h or the counter of 89h; empty for reads without one).
    void Store(int readCode, std::vector<WireText> fields, QByteArray key = {});
    // One field of a stored record (for example the model name, field 0 of 80h); the record grows as needed.
    void StoreField(int readCode, int index, const WireText& value, QByteArray key = {});
    std::vector<QByteArray> Stored(int readCode, QByteArray key = {}) const;

    // Memories that block transfers move: the fiscal memory that F0h clears, F1h reads and F2h writes (50 bytes
    // a block, a shorter block at its end), and the firmware that E7h kind 5 offers and E8h hands out in escaped
    // packets of up to PacketBytes bytes.
    void SetFlash(QByteArray image);
    QByteArray Flash() const;
    void SetFirmware(QByteArray image, int packetBytes = 100);

    // What arrived.
    std::vector<ReceivedFrame> Requests() const;
    int RequestCount() const;
    Request LastRequest() const;  // an empty request before the first
    bool WaitForRequests(int count, int timeoutMs = 5000) const;
    std::vector<QByteArray> Handshakes() const;  // the ID_DEV bytes of every handshake
    bool WaitForHandshakes(int count, int timeoutMs = 5000) const;
    int Connections() const;
    // Number of answers written completely (a trailing frame counts as one more).
    int Answers() const;
    bool WaitForAnswers(int count, int timeoutMs = 5000) const;
    void ClearRecord();

    // A line for each handshake, request and answer (called on the fake's thread).
    void SetTrace(std::function<void(const QString&)> trace);
    // Called on the fake's thread for every request frame as it arrives, before it is answered, with the
    // number of request frames received so far (1 for the first) and the request.
    void SetRequestHook(std::function<void(int count, const Request& request)> hook);

private:
    void Serve();
    bool Pause(int ms);
    bool WriteAll(int fd, QByteArrayView bytes);
    void ResetAndClose(int fd);
    bool HandleHandshake(int fd, QByteArray& buffer, bool& attached);
    bool HandleRequest(int fd, const RequestScan& scan);
    std::pair<QByteArray, std::vector<QByteArray>> BuiltInAnswer(int code, const QByteArray& text);
    std::optional<std::vector<QByteArray>> TransferAnswer(int code, const std::vector<QByteArray>& given);
    std::optional<std::vector<QByteArray>> ReceiptAnswer(int code, const std::vector<QByteArray>& given);
    void Trace(const QString& line);
    template <class Predicate>
    bool WaitUntil(int timeoutMs, Predicate done) const;

    FakeOptions options_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    Handshake handshake_ = Handshake::Ready;
    int lateMs_ = 0;
    StatusBytes status_ = DefaultStatus;
    QByteArray errorCode_ = "0000";
    std::map<int, std::pair<QByteArray, std::vector<QByteArray>>> replies_;
    std::map<int, std::deque<std::pair<QByteArray, std::vector<QByteArray>>>> repliesOnce_;
    std::deque<Fault> faults_;
    std::map<std::pair<int, QByteArray>, std::vector<QByteArray>> store_;
    std::vector<ReceivedFrame> requests_;
    std::vector<QByteArray> handshakes_;
    int connections_ = 0;
    int answers_ = 0;
    std::function<void(const QString&)> trace_;
    std::function<void(int, const Request&)> requestHook_;
    QByteArray flash_;
    QByteArray firmware_;
    int packetBytes_ = 100;
    int nextPacket_ = -1;    // -1: no data source chosen
    double receiptSum_ = 0;  // what 6Dh reports
    double lastItem_ = 0;    // what a discount on the item applies to

    std::thread thread_;
};

}  // namespace fakedevice
