#pragma once

// For death tests that run out of room on purpose: leaves the process only
// so much more address space than it holds now.

#include <fstream>
#include <string>
#include <sys/resource.h>

namespace testlimits {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers reserve far more address space than such a limit leaves.
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

inline void limitAddressSpace(rlim_t moreBytes) {
    std::ifstream status("/proc/self/status");
    std::string line;
    rlim_t size = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            size = std::stoull(line.substr(7)) * 1024;
    const rlimit limit{size + moreBytes, size + moreBytes};
    setrlimit(RLIMIT_AS, &limit);
}

} // namespace testlimits
