#pragma once

// Sets or clears the user's two proxy variables for one case and puts them
// back when it ends.

#include <cstdlib>
#include <optional>
#include <string>

namespace testenv {

class ProxyEnvironment {
public:
    ProxyEnvironment(const char* lower, const char* upper) {
        save("http_proxy", lowerSaved_);
        save("HTTP_PROXY", upperSaved_);
        set("http_proxy", lower);
        set("HTTP_PROXY", upper);
    }
    ~ProxyEnvironment() {
        set("http_proxy", lowerSaved_ ? lowerSaved_->c_str() : nullptr);
        set("HTTP_PROXY", upperSaved_ ? upperSaved_->c_str() : nullptr);
    }
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

private:
    static void save(const char* name, std::optional<std::string>& into) {
        if (const char* v = std::getenv(name))
            into = v;
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> lowerSaved_, upperSaved_;
};

} // namespace testenv
