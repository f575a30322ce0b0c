#pragma once

// The temporary files of saves that write a new file beside the old one and
// then give it the old one's name. A save holds an exclusive lock (flock) on
// its temporary file for as long as it writes it, so that a later save of the
// same file can tell a leftover of a save that was killed (nobody holds its
// lock) from one that a live save, of this process or of another copy of the
// program, is still writing.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Makes a temporary file with `make`, which creates a new file exclusively,
// sets `path` to its name and returns its descriptor (-1 when it cannot), and
// takes the save's lock on it. Should a cleaner remove the new file before
// the lock is taken, another one is made. The descriptor, locked until it is
// closed; -1 when no file could be made.
int makeLockedTemp(const std::function<int(std::string& path)>& make, std::string& path);

// Removes from `dir` the leftovers of interrupted saves: the regular files of
// this user whose names `ours` accepts and whose lock nobody holds. Links,
// folders, other users' files and files of other names stay.
void removeLeftoverTemps(const std::string& dir, const std::function<bool(std::string_view)>& ours);

} // namespace platform
