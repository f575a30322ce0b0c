#include "datafile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace core {
namespace {

constexpr char kCtrlZ = 26;

// Splits a byte stream into lines by the data-file rules. It keeps its state
// between chunks so that a file can be read in pieces.
class LineSplitter {
public:
    explicit LineSplitter(const std::function<void(std::string_view)>& accept) : accept_(accept) {}

    // False once a Ctrl-Z has ended the file.
    bool feed(std::string_view chunk) {
        Next lf('\n'), cr('\r'), ctrlZ(kCtrlZ);
        std::size_t at = 0;
        while (at < chunk.size()) {
            if (pendingCr_) {
                pendingCr_ = false;
                if (chunk[at] == '\n') {
                    endLine();
                    ++at;
                    continue;
                }
                // A CR that no LF follows is dropped.
            }
            // The plain bytes up to the next one that means something go
            // to the line in one piece.
            const std::size_t special =
                std::min({lf.from(chunk, at), cr.from(chunk, at), ctrlZ.from(chunk, at)});
            // A whole line of the piece goes on as it lies there, uncopied.
            if (line_.empty() && special < chunk.size() &&
                (chunk[special] == '\n' || (chunk[special] == '\r' && special + 1 < chunk.size() &&
                                            chunk[special + 1] == '\n'))) {
                hand(chunk.substr(at, special - at));
                at = special + (chunk[special] == '\n' ? 1 : 2);
                continue;
            }
            take(chunk.substr(at, special - at));
            if (special == chunk.size())
                return true;
            const char c = chunk[special];
            at = special + 1;
            if (c == kCtrlZ) {
                finish();
                ended_ = true;
                return false;
            }
            if (c == '\r')
                pendingCr_ = true;
            else
                endLine();
        }
        return true;
    }

    void finish() {
        if (ended_)
            return;
        endLine();
        ended_ = true;
    }

private:
    // Where one byte next stands in a piece. A place found is kept until the
    // reading has passed it, so each byte of the piece is looked at once for
    // each of the bytes that matter, however many lines end in another one.
    class Next {
    public:
        explicit Next(char byte) : byte_(byte) {}
        // The first place at or after `at`; the piece's size when none.
        std::size_t from(std::string_view chunk, std::size_t at) {
            if (found_ < at || found_ == kUnknown) {
                const void* hit = std::memchr(chunk.data() + at, byte_, chunk.size() - at);
                found_ =
                    hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - chunk.data())
                        : chunk.size();
            }
            return found_;
        }

    private:
        static constexpr std::size_t kUnknown = std::size_t(-1);
        char byte_;
        std::size_t found_ = kUnknown;
    };

    // Only the first kMaxLine characters of a line count.
    void take(std::string_view bytes) {
        if (line_.size() < kMaxLine)
            line_.append(bytes.substr(0, kMaxLine - line_.size()));
    }

    void endLine() {
        hand(line_);
        line_.clear();
    }

    void hand(std::string_view line) {
        if (auto kept = acceptLine(line))
            accept_(*kept);
    }

    const std::function<void(std::string_view)>& accept_;
    std::string line_;
    bool pendingCr_ = false;
    bool ended_ = false;
};

} // namespace

std::string_view fieldView(std::string_view line, int n) {
    if (n < 1 || trimBlanks(line).empty())
        return {};
    // The number lookup reads fields of every line: memchr finds the
    // separators many bytes at a time.
    std::size_t start = 0;
    for (int field = 1;; ++field) {
        const void* hash = std::memchr(line.data() + start, '#', line.size() - start);
        const std::size_t end =
            hash ? static_cast<std::size_t>(static_cast<const char*>(hash) - line.data())
                 : line.size();
        if (field == n)
            return line.substr(start, end - start);
        if (!hash)
            return {};
        start = end + 1;
    }
}

std::string GetField(std::string_view line, int n) {
    std::string_view field = fieldView(line, n);
    if (field.empty())
        return "--";
    return std::string(field.substr(0, kMaxLine));
}

std::optional<std::string_view> acceptLine(std::string_view raw) {
    std::string_view line = trimBlanks(raw.substr(0, kMaxLine));
    if (line.empty() || line.front() == '$')
        return std::nullopt;
    return line;
}

void readDataBytes(std::string_view bytes, const std::function<void(std::string_view)>& accept) {
    LineSplitter splitter(accept);
    splitter.feed(bytes);
    splitter.finish();
}

bool readDataFile(platform::RegularFile& file,
                  const std::function<void(std::string_view)>& accept) {
    if (file.size() > kMaxDataFile)
        return false;
    LineSplitter splitter(accept);
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    for (;;) {
        const std::ptrdiff_t got = file.read(buffer.data(), buffer.size());
        // A line cut short by the error is not handed on.
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // A file that grows past the cap while it is read fails as it would
        // have at the start.
        total += static_cast<std::uint64_t>(got);
        if (total > kMaxDataFile)
            return false;
        if (!splitter.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return true;
    }
    splitter.finish();
    return true;
}

bool readDataFile(const std::string& path, const std::function<void(std::string_view)>& accept) {
    std::optional<platform::RegularFile> file = platform::RegularFile::open(path);
    return file && readDataFile(*file, accept);
}

} // namespace core
