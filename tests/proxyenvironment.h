#pragma once

// Sets or clears the user's two proxy variables for one case and puts them
// back when it ends.

#include "envguard.h"

namespace testenv {

class ProxyEnvironment {
public:
    ProxyEnvironment(const char* lower, const char* upper)
        : lower_("http_proxy", lower), upper_("HTTP_PROXY", upper) {}

private:
    EnvGuard lower_;
    EnvGuard upper_;
};

} // namespace testenv
