/*
 * Drives a serial device through one descriptor that stays non-blocking. Open configures the line
 * and takes exclusive use of the device, and Close gives it back. Read and Write loop over
 * non-blocking calls and wait in poll, against one deadline per call. A process-wide atomic
 * counter rises on each successful Open and falls on each Close of an open port.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

std::atomic<int> openPorts{0};

using Clock = std::chrono::steady_clock;

// The result is never negative, since poll would take a negative timeout as waiting forever. A
// remainder under a millisecond rounds down to 0.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// errno is read at call time, so each failure path in Open calls this before close can overwrite
// it.
QString SystemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const QString& name) {
    // Reopening releases any previous descriptor, and its count, first.
    Close();
    error_.clear();
    if (name.isEmpty()) {
        error_ = QStringLiteral("no port name");
        return false;
    }
    // Non-blocking, so that neither the open (modem lines) nor a read can hang; waits are done with poll.
    const int fd = ::open(name.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = SystemError("open");
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        error_ = QStringLiteral("not a serial device");
        ::close(fd);
        return false;
    }
    termios line{};
    // While this descriptor holds TIOCEXCL, further opens of the device fail.
    if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &line) != 0) {
        error_ = SystemError("exclusive access");
        ::close(fd);
        return false;
    }
    cfmakeraw(&line);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN and VTIME at 0, a read returns at once with whatever is queued; the waiting is
    // left to poll.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, B115200);
    cfsetospeed(&line, B115200);
    if (tcsetattr(fd, TCSANOW, &line) != 0) {
        error_ = SystemError("line settings");
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    // The kernel's queues take the place of explicit queue sizes; what an earlier user left there goes.
    tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    ++openPorts;
    return true;
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    --openPorts;
}

QByteArray SerialPort::Read(int count, int timeoutMs) {
    QByteArray data;
    if (fd_ < 0 || count <= 0) return data;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[1024];
    // A timeout of 0 or less still drains what is already queued, up to count, without waiting.
    while (data.size() < count) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        // A read never asks for more than is still missing, so the result holds at most count
        // bytes.
        const size_t want = std::min<size_t>(sizeof buffer, static_cast<size_t>(count - data.size()));
        const ssize_t n = ::read(fd_, buffer, want);
        if (n > 0) {
            data.append(buffer, n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            // A hang-up or an error: nothing more will come; wait out no time for it.
            break;
        }
    }
    return data;
}

bool SerialPort::Write(QByteArrayView bytes, int timeoutMs) {
    if (fd_ < 0) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, static_cast<size_t>(bytes.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A write that returned 0 or EAGAIN waits for room. The deadline covers the whole call,
        // not each wait, so time spent in earlier waits is gone.
        if (n < 0 && errno != EAGAIN) return false;
        pollfd p{fd_, POLLOUT, 0};
        const int left = RemainingMs(deadline);
        if (left == 0 || poll(&p, 1, left) <= 0) return false;
    }
    return true;
}

int SerialPort::OpenPorts() {
    return openPorts.load();
}
