#pragma once
#include <functional>

// Whether a run, a resume or a step of the monitor is under way. They pump window messages between their lines,
// so without it one could start inside another; the monitor also keeps its buttons off while the flag is held.
class ScriptBusy {
public:
    bool Busy() const { return busy_; }
    // Takes the flag: false (and nothing changes) when it is already taken.
    bool TryTake();
    void Release();

    // Told each time the flag is taken (true) or released (false).
    std::function<void(bool busy)> OnChange;

private:
    bool busy_ = false;
};

// Holds the flag for a scope: Taken() false means another run is under way and the caller must not start.
class ScriptBusyGuard {
public:
    explicit ScriptBusyGuard(ScriptBusy& busy) : busy_(busy), taken_(busy.TryTake()) {}
    ~ScriptBusyGuard() {
        if (taken_) busy_.Release();
    }
    ScriptBusyGuard(const ScriptBusyGuard&) = delete;
    ScriptBusyGuard& operator=(const ScriptBusyGuard&) = delete;

    bool Taken() const { return taken_; }

private:
    ScriptBusy& busy_;
    bool taken_;
};
