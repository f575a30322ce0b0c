#pragma once

// Puts an environment variable back as it was when a test case ends.

#include <cstdlib>
#include <optional>
#include <string>

namespace testenv {

class EnvGuard {
public:
    // Keeps the variable's value to put back.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name))
            old_ = v;
    }
    // Also sets it to `value` for the case; null clears it.
    EnvGuard(const char* name, const char* value) : EnvGuard(name) { set(name_, value); }
    ~EnvGuard() { set(name_, old_ ? old_->c_str() : nullptr); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace testenv
