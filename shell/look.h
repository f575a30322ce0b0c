#pragma once

namespace shell {

// The program's fonts, hint colour and pictures; once, before any window.
void applyLook();

} // namespace shell
