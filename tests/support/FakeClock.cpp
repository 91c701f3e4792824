/*
 * Holds a fixed time that moves only through Advance; the installed sleep hook records each pause
 * and advances, so date-time and tick move together.
 */
#include "support/FakeClock.h"

#include <numeric>

FakeClock::FakeClock() : now_(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC) {}

void FakeClock::Install() {
    SetClockHooks({[this] { return Now(); }, [this](int ms) { Sleep(ms); }, [this] { return tick_; }});
}

void FakeClock::Uninstall() {
    ResetClockHooks();
}

LocalTime FakeClock::Now() const {
    const QDate date = now_.date();
    const QTime time = now_.time();
    // Qt numbers Monday 1 to Sunday 7; the % 7 turns Sunday into 0 and leaves the other days
    // unchanged.
    return {date.year(),   date.month(),  date.day(),  time.hour(),
            time.minute(), time.second(), time.msec(), date.dayOfWeek() % 7};
}

void FakeClock::Advance(int milliseconds) {
    // Sleep still records a zero or negative pause, but it moves nothing.
    if (milliseconds <= 0) return;
    now_ = now_.addMSecs(milliseconds);
    tick_ += milliseconds;
}

void FakeClock::Sleep(int milliseconds) {
    sleeps_.push_back(milliseconds);
    Advance(milliseconds);
}

int64_t FakeClock::SleptMs() const {
    return std::accumulate(sleeps_.begin(), sleeps_.end(), int64_t{0});
}
