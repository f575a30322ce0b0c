#include "datafile.h"

#include <cstdio>
#include <cstring>
#include <memory>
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
        while (!chunk.empty()) {
            if (pendingCr_) {
                pendingCr_ = false;
                if (chunk.front() == '\n') {
                    endLine();
                    chunk.remove_prefix(1);
                    continue;
                }
                // A CR that no LF follows is dropped.
            }
            // The plain bytes up to the next one that means something go
            // to the line in one piece.
            const std::size_t special = nextSpecial(chunk);
            take(chunk.substr(0, special));
            if (special == chunk.size())
                return true;
            const char c = chunk[special];
            chunk.remove_prefix(special + 1);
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
    // Where the next LF, CR or Ctrl-Z stands; the size when there is none.
    static std::size_t nextSpecial(std::string_view chunk) {
        const char* begin = chunk.data();
        std::size_t end = chunk.size();
        for (char c : {'\n', '\r', kCtrlZ})
            if (const void* at = std::memchr(begin, c, end))
                end = static_cast<std::size_t>(static_cast<const char*>(at) - begin);
        return end;
    }

    // Only the first kMaxLine characters of a line count.
    void take(std::string_view bytes) {
        if (line_.size() < kMaxLine)
            line_.append(bytes.substr(0, kMaxLine - line_.size()));
    }

    void endLine() {
        if (auto kept = acceptLine(line_))
            accept_(*kept);
        line_.clear();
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
    int field = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '#') {
            if (field == n)
                return line.substr(start, i - start);
            ++field;
            start = i + 1;
        }
    }
    return {};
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

bool readDataFile(const std::string& path, const std::function<void(std::string_view)>& accept) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    LineSplitter splitter(accept);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0 && !splitter.feed(std::string_view(buffer.data(), got)))
            return true;
        if (got < buffer.size()) {
            // A line cut short by the error is not handed on.
            if (std::ferror(file.get()))
                return false;
            break;
        }
    }
    splitter.finish();
    return true;
}

} // namespace core
