#pragma once

// Settings files in the INI format of the classic private-profile functions.
//
// Reading: section and key names match without regard to letter case (cp1251
// letters included); the first section of a name is the one read; blanks
// around a value are dropped, then one pair of matching quotes (double or
// single) enclosing it is removed, and the value is cut to 2047 characters.
// Writing replaces a key's line in place or adds the key after the last key
// of its section (the section is added at the end of the file when missing);
// everything else in the file (comments, other sections, unknown keys, their
// order, line ends, the bytes of any code page) stays as it was.

#include "platform/savetemp.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The name of the program's settings file.
inline constexpr std::string_view kSettingsFileName = "kvPhone.ini";

// Values longer than this are cut when read.
inline constexpr std::size_t kMaxProfileValue = 2047;

// A settings file larger than this is not read, and never written over: the
// program's own histories are far from it.
inline constexpr std::size_t kMaxProfileFile = std::size_t(256) << 20;

// Where a profile of this name lives: a bare name is kept in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config); a name with a
// folder in it is used as it is. Empty for a bare name when the user has no
// configuration folder: no absolute XDG_CONFIG_HOME and no home
// (homeFolder).
std::string profilePath(std::string_view fileName);

// profilePath(kSettingsFileName).
std::string settingsFilePath();

// A whole text as a 32-bit integer: an optional sign, then decimal digits or
// "$" and hexadecimal digits (up to 8; they may set the sign bit). Anything
// else, an empty text or a decimal number out of range gives nothing.
std::optional<int> parseInteger(std::string_view text);

// One settings file, loaded once. Edits are made in memory and written to the
// file in one piece by flush() (or when the object goes), through a SaveTemp
// (savetemp.h), so that a save of many values costs one write and a crash
// never leaves half a file. A settings file that is a link stays one: the
// file it points to is replaced, and its folder is where the save writes.
class Profile {
public:
    // A file that is not there reads as empty.
    explicit Profile(std::string path);
    // Writes what flush() has not written yet; the result is lost, so callers
    // that must report a failure call flush() themselves.
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    const std::string& path() const { return path_; }

    // Nothing when the section or the key is not there or the line has no "=".
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // A value starting with "0x" is hexadecimal; see parseInteger for the rest.
    // A missing key or a value that is not a number gives the fallback.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // The key names of a section, in file order.
    std::vector<std::string> keyNames(std::string_view section) const;

    // False when the file cannot be written (its folder cannot be made, no new
    // file can be put beside it, it is read-only, or it was there but could
    // not be read, so that writing would lose what it holds). A value is
    // written as it is, save that line breaks in it become blanks: they
    // would start new lines and so new keys.
    [[nodiscard]] bool writeString(std::string_view section, std::string_view key,
                                   std::string_view value);
    // Erases every section of the name with all its lines.
    [[nodiscard]] bool eraseSection(std::string_view section);
    // Writes the edits to the file; false when that failed (the edits stay
    // pending and a later flush tries again).
    [[nodiscard]] bool flush();

private:
    struct Section {
        std::optional<std::string> header; // the raw header line; none before the first
        std::string nameUpper;
        std::vector<std::string> lines; // as in the file, without the line feed
        // The line of each key name (upper-cased); the first one counts.
        std::unordered_map<std::string, std::size_t> keys;
        std::optional<std::size_t> lastKey;
    };

    void load();
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    Section& sectionToWrite(std::string_view name);
    void putKey(Section& section, std::string_view key, const std::string& value);
    std::string newLine(std::string text) const;
    bool prepareWrite();
    std::string serialize() const;

    std::string path_;
    std::vector<Section> sections_;
    bool crlf_ = false;        // new lines end as the file's first line does
    bool finalNewline_ = true; // the file ended with a line end
    bool unreadable_ = false;  // there but could not be read
    bool dirty_ = false;
    // Made by the first edit, so that an edit that could never be saved
    // fails at once; written by flush().
    std::optional<SaveTemp> save_;
};

} // namespace platform
