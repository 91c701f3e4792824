#pragma once
#include <cstdint>
#include <functional>

// Local time, sleep and a monotonic tick, behind hooks that tests replace with a fake clock.

struct LocalTime {
    int Year = 0;
    int Month = 0;  // 1..12
    int Day = 0;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    int DayOfWeek = 0;  // 0 = Sunday
};

struct ClockHooks {
    std::function<LocalTime()> Now;
    std::function<void(int milliseconds)> Sleep;
    std::function<int64_t()> TickMs;
};

LocalTime GetLocalTime();
void Sleep(int milliseconds);
int64_t TickCount();

// Installs hooks; an empty member keeps the real one. ResetClockHooks restores the real clock.
void SetClockHooks(ClockHooks hooks);
void ResetClockHooks();
