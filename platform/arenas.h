#pragma once

namespace platform {

// The programs' own threads are few and short-lived (a load ahead, the
// pieces of a long list). Left to itself the C library gives each one an
// arena of its own, which keeps what the thread freed for nobody; a couple
// of shared arenas let the next allocation use it. Called first in main.
void shareMallocArenas();

} // namespace platform
