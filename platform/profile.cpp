#include "profile.h"

#include "paths.h"
#include "regularfile.h"
#include "savetemp.h"
#include "text.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// The blanks the profile functions drop around names and values.
bool isProfileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view trimProfile(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isProfileBlank(s[b]))
        ++b;
    while (e > b && isProfileBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string nameKey(std::string_view name) {
    return upperCp1251(trimProfile(name));
}

// The name inside "[...]", or nothing for a line that is no section header.
std::optional<std::string_view> headerName(std::string_view raw) {
    std::string_view t = trimProfile(raw);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    std::size_t close = t.rfind(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return t.substr(1, close - 1);
}

struct KeyLine {
    std::string_view name;
    std::string_view value;
};

// "name = value"; comment lines and lines without "=" hold no key.
std::optional<KeyLine> keyLine(std::string_view raw) {
    std::string_view t = trimProfile(raw);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trimProfile(t.substr(0, eq)), trimProfile(t.substr(eq + 1))};
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Empty when there is none: without a home the working folder would stand
// in for it, and the settings of whoever starts the program there would
// mix.
std::string configDir() {
    // Only an absolute folder counts, as the base-directory rules require.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const std::string home = homeFolder(std::getenv("HOME"));
    return home.empty() ? std::string() : home + "/.config";
}

std::optional<std::uint32_t> parseDigits(std::string_view digits, int base) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + d;
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string profilePath(std::string_view fileName) {
    if (fileName.find('/') != std::string_view::npos)
        return std::string(fileName);
    const std::string dir = configDir();
    return dir.empty() ? std::string() : dir + "/" + std::string(fileName);
}

std::string settingsFilePath() {
    return profilePath(kSettingsFileName);
}

std::optional<int> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value;
    if (!text.empty() && text.front() == '$') {
        auto bits = parseDigits(text.substr(1), 16);
        if (!bits)
            return std::nullopt;
        // Hexadecimal fills all 32 bits: $FFFFFFFF is -1.
        value = static_cast<std::int32_t>(*bits);
    } else {
        auto digits = parseDigits(text, 10);
        if (!digits)
            return std::nullopt;
        value = *digits;
        if (value > (negative ? 2147483648ll : 2147483647ll))
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

Profile::Profile(std::string path) : path_(std::move(path)) {
    load();
}

Profile::~Profile() {
    if (dirty_)
        (void)flush();
}

void Profile::load() {
    sections_.assign(1, Section{});
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        // Not there (or a folder on the way is no folder): an empty profile.
        unreadable_ = errno != ENOENT && errno != ENOTDIR;
        return;
    }
    // Anything but a regular file within the cap is left alone, never written over.
    const std::optional<std::string> read = readRegularFile(path_, kMaxProfileFile);
    if (!read) {
        unreadable_ = true;
        return;
    }
    const std::string& text = *read;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        finalNewline_ = end != std::string::npos;
        std::string_view raw(text.data() + start, (finalNewline_ ? end : text.size()) - start);
        if (start == 0)
            crlf_ = finalNewline_ && !raw.empty() && raw.back() == '\r';
        if (auto name = headerName(raw)) {
            sections_.push_back(Section{std::string(raw), nameKey(*name), {}, {}, {}});
        } else {
            Section& s = sections_.back();
            if (auto key = keyLine(raw); key && s.header) {
                s.keys.try_emplace(upperCp1251(key->name), s.lines.size());
                s.lastKey = s.lines.size();
            }
            s.lines.emplace_back(raw);
        }
        start = finalNewline_ ? end + 1 : text.size();
    }
    if (text.empty())
        finalNewline_ = true;
}

const Profile::Section* Profile::findSection(std::string_view name) const {
    const std::string wanted = nameKey(name);
    for (const Section& s : sections_)
        if (s.header && s.nameUpper == wanted)
            return &s;
    return nullptr;
}

Profile::Section* Profile::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

std::optional<std::string> Profile::readString(std::string_view section,
                                               std::string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    auto at = s->keys.find(nameKey(key));
    if (at == s->keys.end())
        return std::nullopt;
    std::string_view value = unquote(keyLine(s->lines[at->second])->value);
    return std::string(value.substr(0, kMaxProfileValue));
}

std::string Profile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto value = readString(section, key);
    return value ? *value : std::string(fallback);
}

int Profile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    std::string value = readString(section, key, "");
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        value.replace(0, 2, 1, '$');
    return parseInteger(value).value_or(fallback);
}

std::vector<std::string> Profile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = findSection(section))
        for (const std::string& raw : s->lines)
            if (auto key = keyLine(raw))
                names.emplace_back(key->name);
    return names;
}

std::string Profile::newLine(std::string text) const {
    if (crlf_)
        text += '\r';
    return text;
}

bool Profile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    if (!prepareWrite())
        return false;
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    putKey(sectionToWrite(section), key, clean);
    dirty_ = true;
    return true;
}

Profile::Section& Profile::sectionToWrite(std::string_view name) {
    if (Section* s = findSection(name))
        return *s;
    std::string header(1, '[');
    header += trimProfile(name);
    header += ']';
    sections_.push_back(Section{newLine(header), nameKey(name), {}, {}, {}});
    return sections_.back();
}

void Profile::putKey(Section& s, std::string_view key, const std::string& value) {
    const std::string wanted = nameKey(key);
    if (auto found = s.keys.find(wanted); found != s.keys.end()) {
        // In place, keeping the key's spelling and the line's own end.
        std::string& raw = s.lines[found->second];
        const bool cr = !raw.empty() && raw.back() == '\r';
        raw = std::string(keyLine(raw)->name) + "=" + value + (cr ? "\r" : "");
        return;
    }
    // After the last key, so that comments and blank lines that end the section
    // stay in front of the next one; with no key yet, after the lines that
    // follow the header up to the first blank one.
    std::size_t at = s.lastKey ? *s.lastKey + 1 : 0;
    if (!s.lastKey)
        while (at < s.lines.size() && !trimProfile(s.lines[at]).empty())
            ++at;
    std::string line = newLine(std::string(trimProfile(key)) + "=" + value);
    // The line holds the key it reads as, as it will when the file is read
    // again: none for a name that starts a comment, a shorter one for a name
    // with "=" in it.
    if (const std::optional<KeyLine> written = keyLine(line)) {
        s.keys.try_emplace(upperCp1251(written->name), at);
        s.lastKey = at;
    }
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool Profile::eraseSection(std::string_view section) {
    if (!prepareWrite())
        return false;
    const std::string wanted = nameKey(section);
    std::erase_if(sections_, [&](const Section& s) { return s.header && s.nameUpper == wanted; });
    dirty_ = true;
    return true;
}

bool Profile::prepareWrite() {
    if (unreadable_)
        return false;
    if (save_)
        return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A settings file that is a link stays one: the file it points to is replaced.
    fs::path target = path_;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    if (!makeFolders(dir.string()))
        return false;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;
    save_ = SaveTemp::beside(target.string());
    return save_.has_value();
}

std::string Profile::serialize() const {
    std::string out;
    bool first = true;
    auto put = [&](const std::string& line) {
        if (!first)
            out += '\n';
        out += line;
        first = false;
    };
    for (const Section& s : sections_) {
        if (s.header)
            put(*s.header);
        for (const std::string& line : s.lines)
            put(line);
    }
    if (!first && finalNewline_)
        out += '\n';
    return out;
}

bool Profile::flush() {
    if (!dirty_) {
        save_.reset();
        return true;
    }
    if (!prepareWrite())
        return false;
    const bool saved = save_->write(serialize()) && save_->replace();
    save_.reset();
    if (!saved)
        return false;
    dirty_ = false;
    return true;
}

} // namespace platform
