#pragma once
#include <QDateTime>
#include <cstdint>
#include <vector>

#include "platform/Clock.h"

// A clock that stands still until the program sleeps: Sleep advances the time and the tick at once.
class FakeClock {
public:
    FakeClock();

    void Install();    // takes over the platform clock hooks
    void Uninstall();  // gives the real clock back

    void SetNow(const QDateTime& now) { now_ = now; }
    QDateTime NowDateTime() const { return now_; }
    LocalTime Now() const;
    void Advance(int milliseconds);
    int64_t Tick() const { return tick_; }
    // Every pause the program asked for, in order, and their sum.
    const std::vector<int>& Sleeps() const { return sleeps_; }
    int64_t SleptMs() const;
    void ClearSleeps() { sleeps_.clear(); }

private:
    void Sleep(int milliseconds);
    QDateTime now_;
    int64_t tick_ = 1000000;
    std::vector<int> sleeps_;
};
