#pragma once

namespace shell {

// The program's fonts, hint colour, pictures and the toolkit's Russian
// texts; once, before any window.
void applyLook();

} // namespace shell
