#pragma once
#include <unistd.h>

#include <cstdlib>

// While it lives, file permissions bind the test as they bind an ordinary user. Tests often run as root, whom
// permissions do not stop: as root the effective user becomes "nobody" until the scope ends; as anyone else
// nothing changes. Header-only, so that widget-free tests can use it as well.
class WithoutRootPrivileges {
public:
    WithoutRootPrivileges() {
        if (::geteuid() == 0) {
            switched_ = ::seteuid(NobodyId) == 0;
            entered_ = switched_;
        }
    }
    ~WithoutRootPrivileges() {
        // A test process left without root would fail every later test in confusing ways.
        if (switched_ && ::seteuid(0) != 0) std::abort();
    }
    WithoutRootPrivileges(const WithoutRootPrivileges&) = delete;
    WithoutRootPrivileges& operator=(const WithoutRootPrivileges&) = delete;

    // false when root could not give up its rights (the test cannot show a refusal then).
    bool Entered() const { return entered_; }

private:
    static constexpr uid_t NobodyId = 65534;
    bool switched_ = false;
    bool entered_ = true;
};
