/*
 * Emulates a registrar on a TCP port for tests. One server thread holds one connection at a time:
 * it reads a 9-byte ID_DEV handshake and then scans requests, answering each with a reply chosen
 * under mutex_. In order, that reply is a scripted fault's error code, a one-time reply, a
 * standing reply, or BuiltInAnswer, which keeps a store keyed by read code and key so that what
 * set commands store, their reads report. Queued faults can mangle, split, delay or withhold an
 * answer, or drop the link. Frames, handshakes, connections and answers are recorded and signalled
 * through changed_ for the Wait methods.
 */
#include "fakedevice/FakeRegistrar.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <tuple>

namespace fakedevice {

namespace {

// Texts go over the link in windows-1251.
QByteArray ToWire(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString FromWire(QByteArrayView bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

// Control bytes shown by their hexadecimal value, so that a trace line stays one line.
QString Printable(QByteArrayView bytes) {
    // For example, the bytes 01 41 print as "<01>A".
    QString text;
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x20)
            text += QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0'));
        else
            text += FromWire(QByteArrayView(&c, 1));
    }
    return text;
}

// For example, 10 gives "0A".
QByteArray Hex2(int value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

std::vector<QByteArray> BytesOf(const std::vector<WireText>& texts) {
    std::vector<QByteArray> bytes;
    bytes.reserve(texts.size());
    for (const WireText& text : texts)
        bytes.push_back(text.Bytes());
    return bytes;
}

// A set command and the read command that reports what it set.
struct StatePair {
    // For 29h and 31h the set and read codes are the same. The set branch in BuiltInAnswer is
    // checked first, so those commands always store, and tests read the chunks back with Stored.
    int SetCode;
    int ReadCode;
    int KeyField;             // field of both requests that selects the record; -1 for none
    std::vector<int> Values;  // fields of the set request that the read reports, in order
};

// A keyed pair files each record under the key field's value. For example, 22h with field 1 "1"
// and fields 2 and 3 "Text" and "32" stores {"Text","32"} under (23h,"1"), and a 23h request with
// field 1 "1" reports it. No pair keeps field 0.
const std::vector<StatePair>& StatePairs() {
    static const std::vector<StatePair> pairs = {
        {0x20, 0x21, -1, {1, 2}},                 // date, time
        {0x22, 0x23, 1, {2, 3}},                  // header line: text, width
        {0x27, 0x28, -1, {1, 2, 3, 4, 5, 6, 7}},  // registrar parameters
        {0x2D, 0x2E, 1, {2, 3}},                  // payment form: mask, name
        {0x2F, 0x30, 1, {3}},                     // operator: name (after the sales flag)
        {0x35, 0x36, -1, {2, 3, 4}},              // maintenance reminder: date, days, mask
        {0x41, 0x42, -1, {1}},                    // factory number
        {0x43, 0x44, -1, {1}},                    // fiscal number
        {0x45, 0x46, -1, {1, 2}},                 // ID and tax number
        {0x47, 0x48, 1, {2, 3, 4, 5}},            // tax group: type, rate, name, linked group
        {0x49, 0x4A, -1, {1}},                    // decimal point position
        {0x4B, 0x4C, -1, {1}},                    // ID_DEV
        {0x88, 0x89, 1, {2}},                     // service counter
        {0x29, 0x29, 1, {2}},                     // logo chunk by its number (kept for the tests to read)
        {0x31, 0x31, -1, {1, 2}},                 // logo size
    };
    return pairs;
}

// What a keyed read reports for a record that nothing has set.
std::vector<QByteArray> UnsetRecord(int readCode) {
    // Codes not listed report no fields.
    switch (readCode) {
        case 0x23:
            return {"", "0"};
        case 0x2E:
            return {"00", ""};
        case 0x30:
            return {"0", ""};
        case 0x48:
            return {"0", "0.00", "", "-1"};
        case 0x89:
            return {"0"};
        default:
            return {};
    }
}

// The server links: DNS names per slot (BFh reads with "0" and sets with "1" in its second field), the
// acquirer network (FBh sets what FAh reads), the remote service server (D0h sets address and port, which
// D1h reports beside the registrar's own network), and the servers of 95h/96h by their first field.
std::optional<std::vector<QByteArray>> ServerLinkAnswer(
    std::map<std::pair<int, QByteArray>, std::vector<QByteArray>>& store, int code,
    const std::vector<QByteArray>& given) {
    // A field past the end reads as empty.
    const auto field = [&](int i) { return i < static_cast<int>(given.size()) ? given[i] : QByteArray(); };
    // try_emplace inserts the default only when the record is absent, so a first read also creates
    // it.
    const auto record = [&](int readCode, const QByteArray& key,
                            std::vector<QByteArray> unset) -> std::vector<QByteArray>& {
        return store.try_emplace({readCode, key}, std::move(unset)).first->second;
    };
    const std::vector<QByteArray> unsetNetwork = {"0",        "00000000", "00000000", "00000000",
                                                  "00000000", "0000",     "0000",     "0000"};
    switch (code) {
        case 0xBF: {
            // Records are keyed by slot. A set answers with no fields; a read answers the stored
            // fields, or {slot, "", "0"} while nothing is stored.
            std::vector<QByteArray>& dns = record(0xBF, field(1), {field(1), "", "0"});
            if (field(2) == "1") {
                dns = {field(1), field(3), field(4)};
                return std::vector<QByteArray>{};
            }
            return dns;
        }
        case 0xFB:
            record(0xFA, {}, unsetNetwork) = {field(1), field(2), field(3), field(4),
                                              field(5), field(6), field(7), field(8)};
            return std::vector<QByteArray>{};
        case 0xFA:
            return record(0xFA, {}, unsetNetwork);
        case 0xD0:
            record(0xD1, {}, {"00000000", "0000"}) = {field(1), field(2)};
            return std::vector<QByteArray>{};
        case 0xD1: {
            // network is a copy: fields 4 and 5 take the server's address and port without
            // changing the FAh record.
            std::vector<QByteArray> network = record(0xFA, {}, unsetNetwork);
            const std::vector<QByteArray>& server = record(0xD1, {}, {"00000000", "0000"});
            network[4] = server[0];
            network[5] = server[1];
            return network;
        }
        case 0x95:
            record(0x96, field(1), {}) = {field(2), field(3), field(4)};
            return std::vector<QByteArray>{};
        case 0x96:
            return record(0x96, field(1), {"00000000", "0000", "0"});
        default:
            return std::nullopt;
    }
}

// The registrar's text buffer (34h: mode 0 starts it, 1 adds a line; kept as the fields of 34h) and the
// deletion of operators (2Ch: one operator, or all of them with -1). True when the code is one of these.
bool BufferAndOperatorState(int code, const std::vector<QByteArray>& given,
                            std::map<std::pair<int, QByteArray>, std::vector<QByteArray>>& store) {
    const auto field = [&](int i) { return i < static_cast<int>(given.size()) ? given[i] : QByteArray(); };
    // Any mode other than "0" appends a line to what is already kept.
    if (code == 0x34) {
        std::vector<QByteArray>& lines = store[{0x34, QByteArray()}];
        if (field(1) == "0") lines.clear();
        lines.push_back(field(2));
        return true;
    }
    if (code == 0x2C) {
        // Operators are the 30h records keyed by their number, so "-1" erases every one of them.
        if (field(1) == "-1")
            std::erase_if(store, [](const auto& entry) { return entry.first.first == 0x30; });
        else
            store.erase({0x30, field(1)});
        return true;
    }
    return false;
}

// The scheduler and WiFi: the GPRS server (DBh sets what DAh reads), the scheduled events (8Ah adds, 8Dh
// deletes by index, 8Ch counts, 8Bh reads by index; kept as four fields per event in the record of 8Bh), the
// internal log (DFh answers the record stored under its number, an empty queue otherwise) and the WiFi
// settings (BAh sets what BBh reads; BCh answers its stored record, no connection by default).
std::optional<std::vector<QByteArray>> SchedulerAndWiFiAnswer(
    std::map<std::pair<int, QByteArray>, std::vector<QByteArray>>& store, int code,
    const std::vector<QByteArray>& given) {
    const auto field = [&](int i) { return i < static_cast<int>(given.size()) ? given[i] : QByteArray(); };
    const auto record = [&](int readCode, const QByteArray& key,
                            std::vector<QByteArray> unset) -> std::vector<QByteArray>& {
        return store.try_emplace({readCode, key}, std::move(unset)).first->second;
    };
    constexpr int EventFields = 4;
    // Events are a flat list of four fields each; an index counts only when it parses and lies
    // inside the list. For example, with 8 fields there are 2 events: 8Bh "1" answers "1" and
    // fields 4 to 7, 8Bh "5" answers just "5", and 8Dh "5" changes nothing.
    if (code == 0x8A || code == 0x8B || code == 0x8C || code == 0x8D) {
        std::vector<QByteArray>& events = record(0x8B, {}, {});
        const int eventCount = static_cast<int>(events.size()) / EventFields;
        bool ok = false;
        const int index = field(1).toInt(&ok);
        const bool known = ok && index >= 0 && index < eventCount;
        const auto first = events.begin() + (known ? index * EventFields : 0);
        switch (code) {
            case 0x8A:
                // The stored event keeps the given field 1 as its first field.
                events.insert(events.end(), {field(1), field(2), field(3), field(4)});
                return std::vector<QByteArray>{};
            case 0x8D:
                if (known) events.erase(first, first + EventFields);
                return std::vector<QByteArray>{};
            case 0x8C:
                return std::vector<QByteArray>{QByteArray::number(eventCount)};
            default: {
                std::vector<QByteArray> event{field(1)};
                if (known) event.insert(event.end(), first, first + EventFields);
                return event;
            }
        }
    }
    switch (code) {
        case 0xDB:
            record(0xDA, {}, {}) = {field(1), field(2)};
            return std::vector<QByteArray>{};
        case 0xDA:
            return record(0xDA, {}, {"00000000", "0000"});
        case 0xDF: {
            // find does not create a record, so a missing entry is answered with a default each
            // time.
            const auto found = store.find({0xDF, field(1)});
            return found != store.end() ? found->second : std::vector<QByteArray>{field(1), "", "", "0"};
        }
        case 0xBA:
            record(0xBB, {}, {}) = {field(1), field(2), field(3), field(4)};
            return std::vector<QByteArray>{};
        case 0xBB:
            return record(0xBB, {}, {"", "0", "0", ""});
        case 0xBC:
            return record(0xBC, {}, {""});
        default:
            return std::nullopt;
    }
}

// Used by Store, StoreField, Stored and the read match in BuiltInAnswer, so a test may name either
// 4Ch or 4Dh.
int ReadCodeOf(int code) {
    return code == 0x4D ? 0x4C : code;
}  // both ID_DEV reads report the one value

// Service cash, document search and free resources. The cash in the drawer is kept as the record of 6Eh and
// answered as field 0 by both cash commands; EEh and A0h answer their stored record, else a plain default.
using StateStore = std::map<std::pair<int, QByteArray>, std::vector<QByteArray>>;
std::optional<std::vector<QByteArray>> CashAndResourceAnswer(int code, const std::vector<QByteArray>& given,
                                                             StateStore& store) {
    const auto stored = [&](int key, std::vector<QByteArray> otherwise) {
        const auto found = store.find({key, QByteArray()});
        return found != store.end() ? found->second : otherwise;
    };
    if (code == 0x6E || code == 0x77) {
        // Field 2 is added, so a negative amount takes cash out. For example, "100.00" and 25.5
        // give "125.50".
        std::vector<QByteArray>& cash = store[{0x6E, QByteArray()}];
        const double before = cash.empty() ? 0.0 : cash[0].toDouble();
        const double amount = given.size() > 2 ? given[2].toDouble() : 0.0;
        cash = {QByteArray::number(before + amount, 'f', 2)};
        return cash;
    }
    if (code == 0xEE) return stored(0xEE, {"1", "1"});
    if (code == 0xA0) return stored(0xA0, {"1", "1", "1", "1", "1", "1", "0", "1800", "010114", "0800", "5000", "100"});
    return std::nullopt;
}

}  // namespace

// UTF-8 literals are converted to the windows-1251 bytes sent on the link.
WireText::WireText(const char* utf8) : bytes_(ToWire(QString::fromUtf8(utf8))) {}
WireText::WireText(const QString& text) : bytes_(ToWire(text)) {}

// Prints, for example, Request(0x21, "...") with control bytes shown as <hh>.
void PrintTo(const Request& request, std::ostream* out) {
    *out << "Request(0x" << QByteArray::number(request.Code, 16).toUpper().constData() << ", \""
         << Printable(request.Text).toStdString() << "\")";
}

Fault Fault::Error(const WireText& code) {
    Fault f;
    f.What = Kind::Error;
    f.Bytes = code.Bytes();
    return f;
}
Fault Fault::Silence() {
    return Fault{};
}
// Cuts are byte offsets into the reply, with a pause after each piece. An empty list cuts once,
// halfway.
Fault Fault::Split(int pauseMs, std::vector<int> cuts) {
    Fault f;
    f.What = Kind::Split;
    f.PauseMs = pauseMs;
    f.Cuts = std::move(cuts);
    return f;
}
// Puts count SYN bytes before the reply.
Fault Fault::Syn(int count) {
    return Junk(QByteArray(count, fakedevice::Syn));
}
Fault Fault::Junk(QByteArray bytes) {
    Fault f;
    f.What = Kind::Prefix;
    f.Bytes = std::move(bytes);
    return f;
}
Fault Fault::BadChecksum() {
    Fault f;
    f.What = Kind::BadChecksum;
    return f;
}
Fault Fault::EarlyEtx() {
    Fault f;
    f.What = Kind::EarlyEtx;
    return f;
}
Fault Fault::Nak() {
    Fault f;
    f.What = Kind::Nak;
    return f;
}
Fault Fault::TrailingFrame(int pauseMs) {
    Fault f;
    f.What = Kind::TrailingFrame;
    f.PauseMs = pauseMs;
    return f;
}
Fault Fault::WrongSeq(bool thenRight) {
    Fault f;
    f.What = Kind::WrongSeq;
    f.ThenRight = thenRight;
    return f;
}
Fault Fault::Close() {
    Fault f;
    f.What = Kind::Close;
    return f;
}

// Takes a request's place in the queue without changing its answer.
Fault Fault::None() {
    Fault f;
    f.What = Kind::None;
    return f;
}

Fault Fault::CloseAfter() {
    Fault f;
    f.What = Kind::CloseAfter;
    return f;
}

Fault Fault::Reset() {
    Fault f;
    f.What = Kind::Reset;
    return f;
}

// Seeds the store with the records that reads report before anything sets them. The NarrowTape
// option picks "40" for the fourth parameter field.
FakeRegistrar::FakeRegistrar(FakeOptions options) : options_(std::move(options)) {
    const FakeOptions& o = options_;
    store_[{0x21, {}}] = {"010124", "1200"};
    store_[{0x28, {}}] = {"115200", "0", "0000", o.NarrowTape ? "40" : "00", "0A", "0A", "32"};
    store_[{0x36, {}}] = {"010125", "30", "00"};
    store_[{0x42, {}}] = {"ZZ00000001"};
    store_[{0x44, {}}] = {"0000000000"};
    store_[{0x46, {}}] = {"", ""};
    store_[{0x4A, {}}] = {"2"};
    store_[{0x4C, {}}] = {o.IdDev};
    // Data-transfer module: status byte (ID_DEV set, personalised), first undelivered document, personalisation.
    store_[{0xEA, {}}] = {"28", "010124", "1200", "150124", "0930"};
    store_[{0xFC, {}}] = {"010124", "1200"};  // last acquirer session
    store_[{0x80, {}}] = {o.Model.Bytes(),
                          o.Version.Bytes(),
                          o.ThirdText.Bytes(),
                          "0",
                          "0",
                          "0",
                          QByteArray::number(o.LogoMemory),
                          QByteArray::number(o.LogoWidth),
                          QByteArray::number(o.LineWidth),
                          QByteArray::number(o.TaxGroups),
                          QByteArray::number(o.PaymentForms)};

    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("fake registrar: no pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];

    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets the next test bind the same port while the old socket lingers.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(o.Port));
    if (listenFd_ < 0 || inet_pton(AF_INET, o.Host.constData(), &address.sin_addr) != 1 ||
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listenFd_, 4) != 0) {
        // errno is saved before close can overwrite it.
        const std::string why = std::strerror(errno);
        if (listenFd_ >= 0) close(listenFd_);
        close(wakeRead_);
        close(wakeWrite_);
        throw std::runtime_error("fake registrar: cannot listen on " + o.Host.toStdString() + ": " + why);
    }
    // With Port 0 the system chooses a free port, and getsockname reads back the one it chose.
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

// Same shutdown order as the constructor's setup in reverse: wake, join, close. Serve closes the
// client itself before returning.
FakeRegistrar::~FakeRegistrar() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &wake, 1);
    thread_.join();
    close(listenFd_);
    close(wakeRead_);
    close(wakeWrite_);
}

void FakeRegistrar::SetHandshake(Handshake mode, int lateMs) {
    std::lock_guard lock(mutex_);
    handshake_ = mode;
    lateMs_ = lateMs;
}

void FakeRegistrar::SetIdDev(QByteArray idDev) {
    std::lock_guard lock(mutex_);
    options_.IdDev = std::move(idDev);
}

void FakeRegistrar::SetStatusBytes(const StatusBytes& status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void FakeRegistrar::SetErrorCode(const WireText& code) {
    std::lock_guard lock(mutex_);
    errorCode_ = code.Bytes();
}

// The standing reply answers every request with this code. ReplyOnce queues per-code replies, used
// in order, that take precedence over it.
void FakeRegistrar::Reply(int code, const WireText& errorCode, std::vector<WireText> fields) {
    std::lock_guard lock(mutex_);
    replies_[code] = {errorCode.Bytes(), BytesOf(fields)};
}

void FakeRegistrar::ReplyOnce(int code, const WireText& errorCode, std::vector<WireText> fields) {
    std::lock_guard lock(mutex_);
    repliesOnce_[code].emplace_back(errorCode.Bytes(), BytesOf(fields));
}

void FakeRegistrar::ClearReplies() {
    std::lock_guard lock(mutex_);
    replies_.clear();
    repliesOnce_.clear();
}

// Faults are used one per accepted request, from the front; refused frames take none.
void FakeRegistrar::AddFault(Fault fault, int times) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < times; ++i)
        faults_.push_back(fault);
}

// Pads with None so the fault falls on the n-th accepted request. For example, an empty queue and
// n = 3 give None, None, fault. A queue already holding n - 1 or more gets the fault at its end.
void FakeRegistrar::FaultOnRequest(int n, Fault fault) {
    std::lock_guard lock(mutex_);
    while (static_cast<int>(faults_.size()) < n - 1)
        faults_.push_back(Fault::None());
    faults_.push_back(std::move(fault));
}

void FakeRegistrar::Script(std::initializer_list<Fault> faults) {
    std::lock_guard lock(mutex_);
    faults_.insert(faults_.end(), faults.begin(), faults.end());
}

int FakeRegistrar::PendingFaults() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(faults_.size());
}

void FakeRegistrar::Store(int readCode, std::vector<WireText> fields, QByteArray key) {
    std::lock_guard lock(mutex_);
    store_[{ReadCodeOf(readCode), std::move(key)}] = BytesOf(fields);
}

// The record grows with empty fields: index 3 on an empty record gives four fields, the first
// three empty.
void FakeRegistrar::StoreField(int readCode, int index, const WireText& value, QByteArray key) {
    std::lock_guard lock(mutex_);
    std::vector<QByteArray>& record = store_[{ReadCodeOf(readCode), std::move(key)}];
    if (static_cast<int>(record.size()) <= index) record.resize(static_cast<size_t>(index) + 1);
    record[static_cast<size_t>(index)] = value.Bytes();
}

std::vector<QByteArray> FakeRegistrar::Stored(int readCode, QByteArray key) const {
    std::lock_guard lock(mutex_);
    const auto found = store_.find({ReadCodeOf(readCode), std::move(key)});
    return found == store_.end() ? std::vector<QByteArray>{} : found->second;
}

std::vector<ReceivedFrame> FakeRegistrar::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int FakeRegistrar::RequestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

// A refused frame is recorded with a default Request.
Request FakeRegistrar::LastRequest() const {
    std::lock_guard lock(mutex_);
    return requests_.empty() ? Request{} : requests_.back().Req;
}

// The predicate runs under mutex_; each recorder notifies changed_ after its change.
template <class Predicate>
bool FakeRegistrar::WaitUntil(int timeoutMs, Predicate done) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

bool FakeRegistrar::WaitForRequests(int count, int timeoutMs) const {
    return WaitUntil(timeoutMs, [&] { return static_cast<int>(requests_.size()) >= count; });
}

std::vector<QByteArray> FakeRegistrar::Handshakes() const {
    std::lock_guard lock(mutex_);
    return handshakes_;
}

bool FakeRegistrar::WaitForHandshakes(int count, int timeoutMs) const {
    return WaitUntil(timeoutMs, [&] { return static_cast<int>(handshakes_.size()) >= count; });
}

int FakeRegistrar::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

int FakeRegistrar::Answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

bool FakeRegistrar::WaitForAnswers(int count, int timeoutMs) const {
    return WaitUntil(timeoutMs, [&] { return answers_ >= count; });
}

// Clears only what was recorded; the store, faults and replies are kept.
void FakeRegistrar::ClearRecord() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    handshakes_.clear();
    connections_ = 0;
    answers_ = 0;
}

void FakeRegistrar::SetTrace(std::function<void(const QString&)> trace) {
    std::lock_guard lock(mutex_);
    trace_ = std::move(trace);
}

void FakeRegistrar::SetRequestHook(std::function<void(int, const Request&)> hook) {
    std::lock_guard lock(mutex_);
    requestHook_ = std::move(hook);
}

// The callback is copied under the lock but called outside it, so it may call methods that take
// mutex_.
void FakeRegistrar::Trace(const QString& line) {
    std::function<void(const QString&)> trace;
    {
        std::lock_guard lock(mutex_);
        trace = trace_;
    }
    if (trace) trace(line);
}

// Returns false once the wake pipe is readable, which means destruction. The pipe is never
// drained, so every later Pause returns false at once.
bool FakeRegistrar::Pause(int ms) {
    if (ms <= 0) return true;
    pollfd wake{wakeRead_, POLLIN, 0};
    return poll(&wake, 1, ms) == 0;
}

bool FakeRegistrar::WriteAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

void FakeRegistrar::ResetAndClose(int fd) {
    const linger abort{1, 0};  // closing with a zero linger sends RST instead of FIN
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}

void FakeRegistrar::Serve() {
    int client = -1;
    QByteArray buffer;
    bool greeted = false;   // the ID_DEV has arrived
    bool attached = false;  // the handshake attached the registrar: frames are answered
    const auto drop = [&] {
        if (client >= 0) close(client);
        client = -1;
    };
    for (;;) {
        // While there is no client, only the first two entries are polled. The wake pipe is looked
        // at first, so destruction ends the loop even with data pending.
        pollfd fds[3] = {{wakeRead_, POLLIN, 0}, {listenFd_, POLLIN, 0}, {client, POLLIN, 0}};
        if (poll(fds, client >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) break;
        if (fds[1].revents & POLLIN) {
            const int accepted = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                drop();  // the program holds one connection; a new one replaces the old
                client = accepted;
                // Every write goes out at once: a piece held back for an acknowledgement would change the
                // order a scripted fault means to show.
                const int on = 1;
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                buffer.clear();
                greeted = false;
                attached = false;
                {
                    std::lock_guard lock(mutex_);
                    ++connections_;
                }
                changed_.notify_all();
                Trace(QStringLiteral("connection accepted"));
            }
            continue;
        }
        if (client < 0 || fds[2].revents == 0) continue;
        char chunk[4096];
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Trace(QStringLiteral("connection closed by the client"));
            drop();
            continue;
        }
        buffer.append(chunk, n);

        bool open = true;
        if (!greeted) {
            // Bytes are gathered until the whole 9-byte ID_DEV is there.
            if (buffer.size() < 9) continue;
            greeted = true;
            open = HandleHandshake(client, buffer, attached);
        }
        // NeedMore leaves an incomplete frame in the buffer for the next recv.
        while (open && attached && !buffer.isEmpty()) {
            const RequestScan scan = ScanRequest(buffer);
            buffer.remove(0, scan.Consumed);
            if (scan.What == RequestScan::Result::NeedMore) break;
            open = HandleRequest(client, scan);
        }
        if (!attached) buffer.clear();  // a detached endpoint passes nothing on
        // The handler has already closed the descriptor, so it is only forgotten here.
        if (!open) client = -1;         // closed or reset by the handler
    }
    drop();
}

bool FakeRegistrar::HandleHandshake(int fd, QByteArray& buffer, bool& attached) {
    // Bytes after the ID_DEV stay in the buffer and are scanned as requests in the same pass.
    const QByteArray id = buffer.left(9);
    buffer.remove(0, 9);
    Handshake mode;
    int lateMs;
    bool known;
    {
        std::lock_guard lock(mutex_);
        handshakes_.push_back(id);
        mode = handshake_;
        lateMs = lateMs_;
        // An empty configured IdDev accepts any ID_DEV.
        known = options_.IdDev.isEmpty() || options_.IdDev == id;
    }
    changed_.notify_all();
    Trace(QStringLiteral("ID_DEV %1 (%2)")
              .arg(Printable(id), known ? QStringLiteral("known") : QStringLiteral("unknown")));

    QByteArray answer;
    switch (mode) {
        case Handshake::Ready:
            answer = known ? ReadyWord : RefusalWord;
            break;
        case Handshake::Silent:
            break;
        case Handshake::WrongWord:
            answer = "REDAY";
            break;
        case Handshake::WordWithLineEnd:
            answer = QByteArray(ReadyWord) + "\r\n";
            break;
        case Handshake::LateWord:
            // Interrupted by destruction, the wait returns without answering or attaching.
            if (!Pause(lateMs)) return true;
            answer = ReadyWord;
            break;
        case Handshake::Close:
            Trace(QStringLiteral("handshake: closing"));
            close(fd);
            return false;
        case Handshake::Reset:
            Trace(QStringLiteral("handshake: resetting"));
            ResetAndClose(fd);
            return false;
    }
    // WordWithLineEnd still attaches, WrongWord and Silent do not, and an unknown ID_DEV is
    // refused and stays detached.
    attached = known && answer.startsWith(ReadyWord);
    if (!answer.isEmpty()) {
        WriteAll(fd, answer);
        Trace(QStringLiteral("answered %1").arg(Printable(answer)));
    }
    return true;
}

std::pair<QByteArray, std::vector<QByteArray>> FakeRegistrar::BuiltInAnswer(int code, const QByteArray& text) {
    // Called with mutex_ held.
    const std::vector<QByteArray> given = SplitFields(text);
    if (auto receipt = ReceiptAnswer(code, given)) return {errorCode_, std::move(*receipt)};
    const auto field = [&](int i) { return i < static_cast<int>(given.size()) ? given[i] : QByteArray(); };
    if (auto answer = CashAndResourceAnswer(code, given, store_)) return {errorCode_, *std::move(answer)};
    if (auto server = ServerLinkAnswer(store_, code, given)) return {errorCode_, std::move(*server)};
    if (BufferAndOperatorState(code, given, store_)) return {errorCode_, {}};
    if (auto fields = TransferAnswer(code, given)) return {errorCode_, std::move(*fields)};
    if (auto answer = SchedulerAndWiFiAnswer(store_, code, given)) return {errorCode_, std::move(*answer)};
    for (const StatePair& pair : StatePairs()) {
        const QByteArray key = pair.KeyField >= 0 ? field(pair.KeyField) : QByteArray();
        if (code == pair.SetCode) {
            std::vector<QByteArray>& record = store_[{pair.ReadCode, key}];
            const std::vector<QByteArray> before = record;
            record.clear();
            if (code == 0x2F) record.emplace_back("0");  // a new operator has made no sales
            for (int i : pair.Values)
                record.push_back(field(i));
            // For example, with the record starting "115200", a 27h with field 1 "0" keeps
            // "115200" as field 0.
            if (code == 0x27 && field(1) == "0" && !before.empty()) record[0] = before[0];  // 0 keeps the rate
            return {errorCode_, {}};
        }
        if (ReadCodeOf(code) == pair.ReadCode) {
            const auto found = store_.find({pair.ReadCode, key});
            return {errorCode_, found != store_.end() ? found->second : UnsetRecord(pair.ReadCode)};
        }
    }
    const auto found = store_.find({code, QByteArray()});
    if (found != store_.end()) return {errorCode_, found->second};
    return {errorCode_, {}};
}

void FakeRegistrar::SetFlash(QByteArray image) {
    std::lock_guard lock(mutex_);
    flash_ = std::move(image);
}

QByteArray FakeRegistrar::Flash() const {
    std::lock_guard lock(mutex_);
    return flash_;
}

void FakeRegistrar::SetFirmware(QByteArray image, int packetBytes) {
    std::lock_guard lock(mutex_);
    firmware_ = std::move(image);
    packetBytes_ = packetBytes;
}

std::optional<std::vector<QByteArray>> FakeRegistrar::TransferAnswer(int code, const std::vector<QByteArray>& given) {
    // Called with mutex_ held.
    const auto field = [&](int i) { return i < static_cast<int>(given.size()) ? given[i] : QByteArray(); };
    switch (code) {
        case 0xF0:
            // Every byte of the image becomes FFh; its size is kept.
            flash_.fill('\xFF');
            return std::vector<QByteArray>{};
        case 0xF1: {
            const qint64 address = field(1).toLongLong();
            // Blocks are at most 50 bytes, shorter at the end of the image. For example, a
            // 120-byte image and address 100 give 20 bytes and the count "20". An address outside
            // the image answers "0" and no data.
            const QByteArray block = address >= 0 && address < flash_.size() ? flash_.mid(address, 50) : QByteArray();
            return std::vector<QByteArray>{QByteArray::number(block.size()), block.toHex().toUpper()};
        }
        case 0xF2: {
            const qint64 address = field(1).toLongLong();
            const int count = field(2).toInt();
            const QByteArray bytes = QByteArray::fromHex(field(3)).left(count);
            // A write past the end grows the image with FFh. For example, a 10-byte image and 4
            // bytes at address 8 give 12 bytes. Negative addresses are ignored.
            if (address >= 0 && address + bytes.size() > flash_.size()) flash_.resize(address + bytes.size(), '\xFF');
            if (address >= 0) flash_.replace(address, bytes.size(), bytes);
            return std::vector<QByteArray>{};
        }
        case 0xE7:
            // Only mode "5" starts the firmware read at packet 0 and reports the image size. Any
            // other mode answers 0 and makes E8h answer an empty packet.
            nextPacket_ = field(1) == "5" ? 0 : -1;
            return std::vector<QByteArray>{QByteArray::number(nextPacket_ == 0 ? firmware_.size() : 0)};
        case 0xE8: {
            if (nextPacket_ < 0) return std::vector<QByteArray>{"0", ""};
            const QByteArray packet = firmware_.mid(static_cast<qsizetype>(nextPacket_) * packetBytes_, packetBytes_);
            QByteArray escaped;
            for (const char c : packet) {
                const auto b = static_cast<unsigned char>(c);
                // Bytes below 20h, ';' and '\' are sent as '\' followed by the byte plus 40h. For
                // example, 0Ah becomes "\J".
                if (b < 0x20 || c == ';' || c == '\\') {
                    escaped += '\\';
                    escaped += static_cast<char>(b + 0x40);
                } else {
                    escaped += c;
                }
            }
            // The answer carries the packet's number, then the counter moves on; past the image's
            // end the packets are empty.
            return std::vector<QByteArray>{QByteArray::number(nextPacket_++), escaped};
        }
        default:
            return std::nullopt;
    }
}

// ---- Receipts: articles, sales, discounts, total, payment, close, annulment, comment, barcode, display.

void FakeRegistrar::SetReceiptState(uint8_t state) {
    // The state lives in the low seven bits of status byte 2, with bit 7 always set. For example,
    // 11h makes the byte 91h.
    std::lock_guard lock(mutex_);
    status_[2] = static_cast<uint8_t>(0x80 | (state & 0x7F));
}

uint8_t FakeRegistrar::ReceiptState() const {
    std::lock_guard lock(mutex_);
    return status_[2] & 0x7F;
}

std::optional<std::vector<QByteArray>> FakeRegistrar::ReceiptAnswer(int code, const std::vector<QByteArray>& given) {
    // Called with mutex_ held. A refusing registrar (another error code) keeps its state.
    const auto number = [&](int i) { return i < static_cast<int>(given.size()) ? given[i].toDouble() : 0.0; };
    // receiptSum_ adds up sales and discounts. For example, a sale of 2 at 10 gives 20, -10
    // percent on the item gives 18, 5 percent on the subtotal gives 18.9, and the total answers
    // "18.90".
    const bool moves = errorCode_ == "0000";
    uint8_t& state = status_[2];
    const uint8_t returnBit = state & 0x10;
    const auto moveTo = [&](uint8_t next) {
        if (moves) state = static_cast<uint8_t>(0x80 | next);
    };
    switch (code) {
        case 0x24:  // article
        case 0x61:  // comment line
        case 0x71:  // barcode
        case 0x81:  // customer display
        case 0x67:  // payment
        case 0x78:  // card payment
            return std::vector<QByteArray>{};
        case 0x60:  // non-fiscal receipt
            moveTo(0x05);
            return std::vector<QByteArray>{};
        case 0x63:  // open: operator, till, return flag
            // Field 3 "1" opens a return receipt, state 11h; any other value gives 01h.
            moveTo(given.size() > 3 && given[3] == "1" ? 0x11 : 0x01);
            if (moves) receiptSum_ = lastItem_ = 0;
            return std::vector<QByteArray>{};
        case 0x64:  // sale: code, quantity, price
            moveTo(returnBit | 0x02);
            if (moves) receiptSum_ += lastItem_ = number(2) * number(3);
            return std::vector<QByteArray>{};
        case 0x68:  // percent on the item
            if (moves) receiptSum_ += lastItem_ * number(1) / 100;
            return std::vector<QByteArray>{};
        case 0x73:  // percent on the subtotal
        case 0x75:  // percent on a tax group (all of it here)
            if (moves) receiptSum_ += receiptSum_ * number(1) / 100;
            return std::vector<QByteArray>{};
        case 0x69:  // absolute on the item
        case 0x74:  // absolute on the subtotal
        case 0x76:  // absolute on a tax group
            if (moves) receiptSum_ += number(1);
            return std::vector<QByteArray>{};
        case 0x6D:  // total
            return std::vector<QByteArray>{QByteArray::number(receiptSum_, 'f', 2)};
        case 0x65:  // close, fiscal or not
            moveTo(0x00);
            return std::vector<QByteArray>{};
        case 0x6B: {  // annulment: 0 whole receipt, 1 start, 2 end, 3 cancel
            const QByteArray kind = given.size() > 1 ? given[1] : QByteArray();
            // Kind "0" gives 00h, "1" gives 09h, and any other kind gives 02h; the last two keep
            // the return bit.
            moveTo(kind == "0" ? 0x00 : kind == "1" ? (returnBit | 0x09) : (returnBit | 0x02));
            return std::vector<QByteArray>{};
        }
        default:
            return std::nullopt;
    }
}

// Every frame is recorded, refused ones too. Only accepted frames take a fault or a reply, and a
// refused frame is answered with NAK.
bool FakeRegistrar::HandleRequest(int fd, const RequestScan& scan) {
    ReceivedFrame frame;
    frame.Raw = scan.Raw;
    frame.Seq = scan.Raw.size() > 2 ? static_cast<uint8_t>(scan.Raw[2]) : 0;
    frame.Accepted = scan.What == RequestScan::Result::Frame && scan.ChecksumOk;
    if (scan.What == RequestScan::Result::Frame) frame.Req = Request(scan.Code, scan.Text);

    std::optional<Fault> fault;
    QByteArray errorCode;
    std::vector<QByteArray> fields;
    StatusBytes status;
    std::function<void(int, const Request&)> hook;
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(frame);
        hook = requestHook_;
        count = static_cast<int>(requests_.size());
        if (frame.Accepted) {
            if (!faults_.empty()) {
                fault = faults_.front();
                faults_.pop_front();
            }
            auto& once = repliesOnce_[scan.Code];
            if (fault && fault->What == Fault::Kind::Error) {
                errorCode = fault->Bytes;
            } else if (!once.empty()) {
                std::tie(errorCode, fields) = once.front();
                once.pop_front();
            } else if (const auto found = replies_.find(scan.Code); found != replies_.end()) {
                std::tie(errorCode, fields) = found->second;
            } else {
                std::tie(errorCode, fields) = BuiltInAnswer(scan.Code, scan.Text);
            }
        }
        status = status_;  // as the command left it
    }
    changed_.notify_all();
    // Called outside the lock with the number of frames recorded so far, counting this one.
    if (hook) hook(count, frame.Req);
    Trace(QStringLiteral("request SEQ %1 CMD %2 \"%3\"%4")
              .arg(QString::fromLatin1(Hex2(frame.Seq)), QString::fromLatin1(Hex2(scan.Code)), Printable(scan.Text),
                   frame.Accepted ? QString() : QStringLiteral(" refused")));

    const auto answered = [&](int count) {
        {
            std::lock_guard lock(mutex_);
            answers_ += count;
        }
        changed_.notify_all();
    };
    if (!frame.Accepted) {
        WriteAll(fd, QByteArray(1, Nak));
        Trace(QStringLiteral("answered NAK"));
        answered(1);
        return true;
    }

    // Keeps LEN within FFh. With a four-character error code the data part may be at most
    // MaxReplyData bytes.
    QByteArray data = JoinFields(fields).left(MaxReplyData + 4 - errorCode.size());
    const QByteArray reply = EncodeReply(scan.Seq, scan.Code, errorCode, data, status);
    QByteArray out = reply;
    // Without a fault the plain reply is sent, as for Error.
    const Fault::Kind kind = fault ? fault->What : Fault::Kind::Error;
    switch (kind) {
        case Fault::Kind::Error:
        case Fault::Kind::None:
            break;
        case Fault::Kind::CloseAfter: {
            // The answer and the close reach the program in one segment: held back by the cork, the answer
            // leaves with the FIN of the close. Sent apart, the program could send its next request before the
            // close arrives, and the fault would show as a request lost on a dying link instead.
            const int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
            WriteAll(fd, out);
            close(fd);
            Trace(QStringLiteral("answered %1, then closed the connection").arg(Printable(out)));
            answered(1);
            return false;
        }
        case Fault::Kind::Silence:
            Trace(QStringLiteral("no answer"));
            return true;
        case Fault::Kind::Close:
            Trace(QStringLiteral("closing the connection"));
            close(fd);
            return false;
        case Fault::Kind::Reset:
            Trace(QStringLiteral("resetting the connection"));
            ResetAndClose(fd);
            return false;
        case Fault::Kind::Split: {
            std::vector<int> cuts = fault->Cuts;
            if (cuts.empty()) cuts.push_back(static_cast<int>(reply.size() / 2));
            qsizetype from = 0;
            for (int cut : cuts) {
                // Cuts are clamped so the pieces never overlap or pass the end. For example, a
                // 30-byte reply with cuts {5, 3} is sent as bytes 0–5, an empty piece, then 5–30.
                // Destruction during a pause leaves the rest unsent and the answer uncounted.
                const qsizetype to = std::clamp<qsizetype>(cut, from, reply.size());
                if (!WriteAll(fd, QByteArrayView(reply).sliced(from, to - from)) || !Pause(fault->PauseMs)) return true;
                from = to;
            }
            WriteAll(fd, QByteArrayView(reply).sliced(from));
            Trace(QStringLiteral("answered %1 in %2 pieces").arg(Printable(reply)).arg(cuts.size() + 1));
            answered(1);
            return true;
        }
        case Fault::Kind::Prefix:
            out = fault->Bytes + reply;
            break;
        case Fault::Kind::BadChecksum: {
            // Changes only the last checksum character, whose nibble goes up by one and wraps, so
            // 3Fh becomes 30h.
            char& last = out[out.size() - 2];
            last = static_cast<char>(0x30 | ((last + 1) & 0x0F));
            break;
        }
        case Fault::Kind::EarlyEtx:
            // Keeps the first 9 bytes and half of the data, then ends the reply with 03h.
            out = reply.left(9 + data.size() / 2) + Etx;
            break;
        case Fault::Kind::Nak:
            out = QByteArray(1, Nak);
            break;
        case Fault::Kind::TrailingFrame: {
            // The extra reply carries the next SEQ and the data "STALE;". Without a pause both go
            // out in one write, and both count as answers.
            const QByteArray stale = EncodeReply(NextSeq(scan.Seq), scan.Code, "0000", "STALE;", status);
            if (fault->PauseMs <= 0) {
                out = reply + stale;
                break;
            }
            WriteAll(fd, reply);
            answered(1);
            if (!Pause(fault->PauseMs)) return true;
            WriteAll(fd, stale);
            Trace(QStringLiteral("answered %1, then %2").arg(Printable(reply), Printable(stale)));
            answered(1);
            return true;
        }
        case Fault::Kind::WrongSeq: {
            // This is the SEQ before the request's, so 20h gives 7Eh. With ThenRight the right
            // reply follows it.
            const auto previous = static_cast<uint8_t>(0x20 + (scan.Seq - 0x20 + 94) % 95);
            out = EncodeReply(previous, scan.Code, errorCode, "WRONG;", status);
            if (fault->ThenRight) out += reply;
            break;
        }
    }
    WriteAll(fd, out);
    Trace(QStringLiteral("answered %1").arg(Printable(out)));
    answered(kind == Fault::Kind::TrailingFrame ? 2 : 1);
    return true;
}

}  // namespace fakedevice
