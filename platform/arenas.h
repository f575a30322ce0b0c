#pragma once

namespace platform {

// The programs' own threads are few and short-lived (a load ahead, the
// pieces of a long list). Left to itself the C library gives each one an
// arena of its own, which keeps what the thread freed for nobody; a couple
// of shared arenas let the next allocation use it. Large buffers (a big
// file's lines, keys and trees) are mapped on their own, at a fixed size
// rather than the library's threshold that grows with every large buffer
// freed: what a load or a search gives back goes back to the system at
// once instead of staying with the process. Called first in main.
void shareMallocArenas();

} // namespace platform
