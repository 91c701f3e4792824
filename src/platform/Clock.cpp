/*
 * Provides the real local time, sleep and monotonic tick, and lets them be replaced through a
 * single shared ClockHooks. Every public call takes a copy of the hooks under a mutex and calls it
 * outside the lock, so a slow hook never holds the lock. SetClockHooks first fills any empty
 * member with the real function, so the stored hooks never contain an empty function.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

LocalTime RealNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    LocalTime t;
    // tm counts years from 1900 and months from 0, so both are shifted to calendar values.
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    // Nanoseconds are truncated to milliseconds: 999999999 ns gives 999.
    t.Millisecond = int(now.tv_nsec / 1000000);
    t.DayOfWeek = local.tm_wday;
    return t;
}

void RealSleep(int milliseconds) {
    // A zero or negative duration returns at once.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t RealTickMs() {
    // The steady clock does not jump when the system time changes, but its epoch is unspecified,
    // so only differences between ticks mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ClockHooks RealHooks() {
    return ClockHooks{RealNow, RealSleep, RealTickMs};
}

// Hooks may be swapped by a test while a helper thread reads the clock, so access is locked and calls are made
// on a copy outside the lock.
std::mutex& HooksMutex() {
    static std::mutex mutex;
    return mutex;
}

ClockHooks& Hooks() {
    // Initialized once, on first use, with the real functions.
    static ClockHooks hooks = RealHooks();
    return hooks;
}

ClockHooks CurrentHooks() {
    std::lock_guard lock(HooksMutex());
    // Returns a copy, so the caller runs the hook after the lock is released.
    return Hooks();
}

}  // namespace

LocalTime GetLocalTime() {
    return CurrentHooks().Now();
}

void Sleep(int milliseconds) {
    CurrentHooks().Sleep(milliseconds);
}

int64_t TickCount() {
    return CurrentHooks().TickMs();
}

void SetClockHooks(ClockHooks hooks) {
    // The gaps are filled before the lock is taken, so the lock is held only for the assignment.
    ClockHooks real = RealHooks();
    if (!hooks.Now) hooks.Now = std::move(real.Now);
    if (!hooks.Sleep) hooks.Sleep = std::move(real.Sleep);
    if (!hooks.TickMs) hooks.TickMs = std::move(real.TickMs);
    std::lock_guard lock(HooksMutex());
    Hooks() = std::move(hooks);
}

void ResetClockHooks() {
    std::lock_guard lock(HooksMutex());
    Hooks() = RealHooks();
}
