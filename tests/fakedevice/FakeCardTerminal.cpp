/*
 * Plays a scripted bank card terminal on a pseudo-terminal pair. The constructor opens the pair in
 * raw mode, creates a wake pipe and starts a thread running Serve. Serve walks one dialogue and
 * stops early wherever the script says: the program's opening, an ACK, the first response, the
 * program's acknowledgement, the length-prefixed request, an ACK, the second response and a final
 * acknowledgement. Every byte read is appended to received_ under mutex_, which also guards
 * request_, finished_ and done_; done_ is signalled through changed_ for WaitDone. The destructor
 * writes to the wake pipe, which every poll in ReadExactly watches, so the thread leaves its read
 * and can be joined before the descriptors close.
 */
#include "fakedevice/FakeCardTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <stdexcept>

namespace fakedevice {

namespace {

// Prefixes the body with a two-byte big-endian length. The script can announce a length that
// differs from the body, for example 300 for a 5-byte body gives 01 2C and then the 5 bytes.
QByteArray Frame(const QByteArray& body, std::optional<int> announced) {
    const int length = announced.value_or(static_cast<int>(body.size()));
    QByteArray frame;
    frame.append(static_cast<char>((length >> 8) & 0xFF));
    frame.append(static_cast<char>(length & 0xFF));
    return frame + body;
}

// Raw mode keeps the line discipline from echoing or translating bytes such as 0Dh. If the
// attributes cannot be read, the line is left as it is.
void MakeRaw(int fd) {
    termios line{};
    if (tcgetattr(fd, &line) != 0) return;
    cfmakeraw(&line);
    tcsetattr(fd, TCSANOW, &line);
}

}  // namespace

// The thread starts last, so every descriptor is set before Serve first touches them.
FakeCardTerminal::FakeCardTerminal(CardTerminalScript script) : script_(std::move(script)) {
    char name[PATH_MAX] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    MakeRaw(master_);
    MakeRaw(slave_);
    slaveName_ = QString::fromLocal8Bit(name);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    thread_ = std::thread([this] { Serve(); });
}

// The order matters: raise the flag under the lock, wake the thread, join it, and only then close
// the four descriptors. Closing earlier would pull them away from a thread still polling them.
FakeCardTerminal::~FakeCardTerminal() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const char wake = 1;
    (void)::write(wakeWrite_, &wake, 1);
    thread_.join();
    for (int fd : {master_, slave_, wakeRead_, wakeWrite_})
        ::close(fd);
}

QByteArray FakeCardTerminal::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

QByteArray FakeCardTerminal::Request() const {
    std::lock_guard lock(mutex_);
    return request_;
}

// True only when a request has arrived and equals ExpectedRequest byte for byte.
bool FakeCardTerminal::RequestMatched() const {
    std::lock_guard lock(mutex_);
    return !request_.isEmpty() && request_ == script_.ExpectedRequest;
}

bool FakeCardTerminal::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

// The predicate form copes with spurious wakeups and with done_ having been set before the call.
// It returns false on timeout.
bool FakeCardTerminal::WaitDone(int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; });
}

// Reads exactly count bytes from the master side; fewer when the terminal is being destroyed.
QByteArray FakeCardTerminal::ReadExactly(int count) {
    QByteArray bytes;
    while (bytes.size() < count) {
        // Polls the master and the wake pipe together; a readable wake pipe ends the read short. A
        // failed poll, such as one interrupted by a signal, is retried.
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) break;
        char buffer[256];
        // The read is capped at what is still missing, so bytes beyond count stay in the line for
        // the next call.
        const ssize_t n = ::read(master_, buffer, std::min<size_t>(sizeof buffer, size_t(count - bytes.size())));
        if (n <= 0) {
            // No program on the slave side yet (or any more): look again shortly.
            pollfd wake{wakeRead_, POLLIN, 0};
            // The 10 ms poll on the wake pipe serves as the retry delay while still reacting to
            // destruction at once.
            if (poll(&wake, 1, 10) > 0) break;
            continue;
        }
        bytes.append(buffer, n);
        std::lock_guard lock(mutex_);
        // Recorded one chunk at a time, so Received already shows a frame that is only partly
        // read.
        received_.append(buffer, n);
    }
    return bytes;
}

// Loops over partial writes and gives up without notice on the first error.
void FakeCardTerminal::Write(const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0) return;
        written += n;
    }
}

// ACK and NAK are sent as complete frames: length 00 01 and then 06h or 15h. The program's
// acknowledgements are read as three bytes and not compared. A two-byte length such as 00 1A makes
// the next read 26 bytes. request_ keeps the length bytes and the body, in the same form as
// ExpectedRequest, even when the body was cut short by destruction. finished_ is set only after
// the last acknowledgement.
void FakeCardTerminal::Serve() {
    using Silence = CardTerminalScript::Silence;
    const QByteArray ack("\x00\x01\x06", 3);
    const QByteArray nak("\x00\x01\x15", 3);
    const auto run = [&] {
        if (ReadExactly(3).size() < 3) return;  // the opening
        if (script_.SilentAt == Silence::Opening) return;
        if (script_.NakOpening) return Write(nak);
        Write(ack);
        if (script_.SilentAt == Silence::FirstResponse) return;
        Write(Frame(script_.First, script_.FirstLength));
        if (ReadExactly(3).size() < 3) return;  // the program's acknowledgement
        const QByteArray length = ReadExactly(2);
        if (length.size() < 2) return;
        const int n = (static_cast<uint8_t>(length[0]) << 8) | static_cast<uint8_t>(length[1]);
        const QByteArray body = ReadExactly(n);
        {
            std::lock_guard lock(mutex_);
            request_ = length + body;
        }
        if (script_.SilentAt == Silence::RequestAck) return;
        if (script_.NakRequest) return Write(nak);
        Write(ack);
        if (script_.SilentAt == Silence::SecondResponse) return;
        Write(Frame(script_.Second, script_.SecondLength));
        if (ReadExactly(3).size() < 3) return;
        std::lock_guard lock(mutex_);
        finished_ = true;
    };
    // However run ended, done_ is then set and waiters are woken, and the loop below goes on
    // recording bytes until destruction.
    run();
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    // Keep reading whatever else comes, so that it is recorded.
    while (ReadExactly(1).size() == 1) {
    }
}

}  // namespace fakedevice
