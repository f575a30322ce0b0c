#include "arenas.h"

#include <cstdlib> // tells whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void shareMallocArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace platform
