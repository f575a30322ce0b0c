#include "regularfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<RegularFile> RegularFile::open(const std::string& path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Reads of a regular file wait for the disk, as reads should.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return RegularFile(fd, static_cast<std::uint64_t>(st.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) {
    other.fd_ = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::ptrdiff_t RegularFile::read(char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, room);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::ptrdiff_t RegularFile::readAt(std::uint64_t offset, char* into, std::size_t room) const {
    for (;;) {
        const ssize_t n = ::pread(fd_, into, room, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t cap) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file || file->size() > cap)
        return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(file->size()));
    std::size_t have = 0;
    for (;;) {
        // One byte past the cap is room enough to see that the file grew past it.
        if (have == bytes.size()) {
            if (bytes.size() > cap)
                return std::nullopt;
            bytes.resize(std::min(cap + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const std::ptrdiff_t n = file->read(bytes.data() + have, bytes.size() - have);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    if (have > cap)
        return std::nullopt;
    bytes.resize(have);
    return bytes;
}

} // namespace platform
