#pragma once

#include <string>

namespace platform {

// The folder of the running executable (links resolved) with its trailing
// separator; empty when it cannot be told.
std::string executableDir();

} // namespace platform
