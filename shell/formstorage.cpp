#include "formstorage.h"

#include "platform/ascii.h"
#include "platform/text.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <numeric>

namespace {

using platform::Profile;

// The store's design: the section, the version, and what it keeps of the window.
constexpr std::string_view kIniSection = "Main";
constexpr int kVersion = 0;
constexpr std::string_view kStoredProps[] = {
    "search.Text",      "search.Items",      "searchcountry.Items", "searchcountry.Text",
    "searchmobil.Text", "searchmobil.Items", "cbFindFriends.Items",
};

std::string trimmed(std::string_view text) {
    return std::string(platform::trimBlanks(text));
}

// "(1024x768)": the position keys are kept per screen size.
std::string screenSuffix(platform::Size screen) {
    std::string suffix(1, '(');
    suffix += std::to_string(screen.width);
    suffix += 'x';
    suffix += std::to_string(screen.height);
    suffix += ')';
    return suffix;
}

std::string fourNumbers(int a, int b, int c, int d) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
           std::to_string(d);
}

// Reading drops one pair of quotes around a value, so a value that is itself
// quoted gets one more pair to come back whole.
std::string quotedForWrite(const std::string& value) {
    if (!value.empty() && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return '"' + value + '"';
    return value;
}

// Word n (from 1) of a text whose words are separated by commas and blanks.
std::string_view word(std::string_view text, int n) {
    std::size_t at = 0;
    for (int i = 1;; ++i) {
        at = text.find_first_not_of(", ", at);
        if (at == std::string_view::npos)
            return {};
        std::size_t end = std::min(text.find_first_of(", ", at), text.size());
        if (i == n)
            return text.substr(at, end - at);
        at = end;
    }
}

int wordNumber(std::string_view text, int n, int fallback) {
    return platform::parseInteger(word(text, n)).value_or(fallback);
}

// The key for this screen size, else the one kept under any size.
std::string readPosition(const Profile& ini, const std::string& stem, const std::string& suffix) {
    std::string value = ini.readString(kIniSection, stem + suffix, "");
    return value.empty() ? ini.readString(kIniSection, stem, "") : value;
}

// The item numbers to read for a count: 0 to Count - 1, each missing one an
// empty line. A broken count must not make millions of empty lines: past
// kMaxEmptyLines of them the count is taken to be damaged, and the lines up
// to the last one the section holds are read, or, when that too leaves more
// than kMaxEmptyLines empty, only the lines it holds, in their order.
constexpr std::size_t kMaxEmptyLines = 1024;

std::vector<int> itemsToRead(const Profile& ini, const std::string& section, int count) {
    std::vector<int> present;
    for (const std::string& name : ini.keyNames(section)) {
        if (name.size() < 5 || platform::upperCp1251(name.substr(0, 4)) != "ITEM")
            continue;
        const std::string digits = name.substr(4);
        auto n = platform::parseInteger(digits);
        if (n && *n >= 0 && *n < count && std::to_string(*n) == digits)
            present.push_back(*n);
    }
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    std::size_t lines = static_cast<std::size_t>(count);
    if (lines - present.size() > kMaxEmptyLines)
        lines = present.empty() ? 0 : static_cast<std::size_t>(present.back()) + 1;
    if (lines - present.size() > kMaxEmptyLines)
        return present;
    std::vector<int> all(lines);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

std::string itemKey(int i) {
    return "Item" + std::to_string(i);
}

} // namespace

TFormStorage::TFormStorage(Host& host, std::string_view iniFileName)
    : host_(host), path_(platform::profilePath(iniFileName)) {
    if (inMemory())
        std::fputs("telvarix: нет папки для настроек (ни XDG_CONFIG_HOME, ни HOME не задают "
                   "абсолютный путь, а у пользователя нет домашней папки в базе пользователей); "
                   "положение окна и история поиска хранятся только в памяти до выхода из "
                   "программы.\n",
                   stderr);
    // Each entry names a component and its property, split at the first ".".
    for (std::string_view entry : kStoredProps) {
        const std::size_t dot = entry.find('.');
        const std::string component = trimmed(entry.substr(0, dot));
        const std::string property = platform::upperCp1251(trimmed(entry.substr(dot + 1)));
        if (component.empty())
            continue;
        if (property == "TEXT")
            props_.push_back({component, Kind::Text, component + "_Text"});
        else if (property == "ITEMS")
            props_.push_back({component, Kind::Items, component + "_Items"});
    }
}

void TFormStorage::restore() {
    // Kept in memory alone, the settings start as the window was designed.
    if (!inMemory()) {
        const Profile ini(path_);
        if (ini.readInteger(kIniSection, "FormVersion", 0) >= kVersion) {
            restorePlacement(ini);
            restoreState(ini);
            for (const StoredProp& prop : props_)
                restoreProp(ini, prop);
        }
    }
    restored_ = true;
    saved_ = false;
    // A maximised window's frame lies just outside the screen.
    const platform::Size frame = host_.frameSize();
    host_.setMaximizedPosition({-frame.width, -frame.height});
}

void TFormStorage::restorePlacement(const Profile& ini) {
    platform::WindowPlacement p = host_.placement();
    if (!host_.isVisible())
        p.showCmd = platform::showcmd::Hide;
    p.flags = ini.readInteger(kIniSection, "Flags", p.flags);
    const std::string suffix = screenSuffix(host_.screenSize());
    bool found = false;
    if (std::string pos = readPosition(ini, "MinMaxPos", suffix); !pos.empty()) {
        found = true;
        p.minPosition = {wordNumber(pos, 1, 0), wordNumber(pos, 2, 0)};
        p.maxPosition = {wordNumber(pos, 3, 0), wordNumber(pos, 4, 0)};
    }
    if (std::string pos = readPosition(ini, "NormPos", suffix); !pos.empty()) {
        found = true;
        const platform::Rect now = p.normalPosition;
        p.normalPosition = {wordNumber(pos, 1, now.left), wordNumber(pos, 2, now.top),
                            wordNumber(pos, 3, now.right), wordNumber(pos, 4, now.bottom)};
    }
    const int ppi = host_.pixelsPerInch();
    if (found && ini.readInteger(kIniSection, "PixelsPerInch", ppi) == ppi &&
        p.normalPosition.left < p.normalPosition.right) {
        host_.useDesignedPosition();
        host_.setPlacement(p);
    }
}

void TFormStorage::restoreState(const Profile& ini) {
    Host::State state = Host::State::Normal;
    switch (ini.readInteger(kIniSection, "ShowCmd", 0)) {
    case platform::showcmd::ShowMinimized:
    case platform::showcmd::Minimize:
    case platform::showcmd::ShowMinNoActive:
        // The window stays normal; the application minimises right after
        // start-up and so goes to the tray.
        host_.postMinimize();
        return;
    case platform::showcmd::ShowMaximized:
        state = Host::State::Maximized;
        break;
    default:
        break;
    }
    host_.setWindowState(state);
}

void TFormStorage::restoreProp(const Profile& ini, const StoredProp& prop) {
    // One box that cannot be restored does not keep the others from it.
    try {
        if (prop.kind == Kind::Text) {
            auto now = host_.boxText(prop.component);
            if (now)
                host_.setBoxText(prop.component,
                                 trimmed(ini.readString(kIniSection, prop.key, *now)));
            return;
        }
        const std::string section = std::string(kIniSection) + "." + prop.key;
        const int count =
            platform::parseInteger(trimmed(ini.readString(section, "Count", "0"))).value_or(0);
        if (count <= 0)
            return;
        std::vector<std::string> items;
        const std::vector<int> numbers = itemsToRead(ini, section, count);
        items.reserve(numbers.size());
        for (int i : numbers)
            items.push_back(ini.readString(section, itemKey(i), ""));
        host_.setBoxItems(prop.component, items);
    } catch (const std::exception&) {
    }
}

void TFormStorage::saveOnClose() {
    save(false);
}

void TFormStorage::saveOnDestroy() {
    if (!saved_)
        save(true);
}

void TFormStorage::save(bool destroying) {
    if (!restored_)
        return;
    // The window itself holds them until the program ends.
    if (inMemory()) {
        saved_ = true;
        return;
    }
    Profile ini(path_);
    bool ok = ini.writeString(kIniSection, "FormVersion", std::to_string(kVersion)) &&
              writePlacement(ini, destroying);
    for (const StoredProp& prop : props_)
        ok = ok && writeProp(ini, prop);
    if (!ok || !ini.flush()) {
        host_.showError(QStringLiteral("Unable to write to %1")
                            .arg(QFile::decodeName(QByteArray::fromStdString(path_))));
        return;
    }
    saved_ = true;
}

bool TFormStorage::writePlacement(Profile& ini, bool destroying) {
    platform::WindowPlacement p = host_.placement();
    if (host_.applicationMinimized())
        p.showCmd = platform::showcmd::ShowMinimized;
    const std::string suffix = screenSuffix(host_.screenSize());
    const std::string minMax =
        fourNumbers(p.minPosition.x, p.minPosition.y, p.maxPosition.x, p.maxPosition.y);
    const platform::Rect& r = p.normalPosition;
    const std::string norm = fourNumbers(r.left, r.top, r.right, r.bottom);
    return ini.writeString(kIniSection, "Flags", std::to_string(p.flags)) &&
           ini.writeString(kIniSection, "ShowCmd", std::to_string(p.showCmd)) &&
           ini.writeString(kIniSection, "PixelsPerInch", std::to_string(host_.pixelsPerInch())) &&
           ini.writeString(kIniSection, "MinMaxPos" + suffix, minMax) &&
           ini.writeString(kIniSection, "MinMaxPos", minMax) &&
           ini.writeString(kIniSection, "NormPos" + suffix, norm) &&
           ini.writeString(kIniSection, "NormPos", norm) &&
           ini.writeString(kIniSection, "Visible", destroying ? "1" : "0");
}

bool TFormStorage::writeProp(Profile& ini, const StoredProp& prop) {
    if (prop.kind == Kind::Text) {
        auto text = host_.boxText(prop.component);
        return !text || ini.writeString(kIniSection, prop.key, quotedForWrite(trimmed(*text)));
    }
    auto items = host_.boxItems(prop.component);
    if (!items)
        return true;
    const std::string section = std::string(kIniSection) + "." + prop.key;
    if (!ini.eraseSection(section))
        return false;
    if (items->empty())
        return true;
    if (!ini.writeString(section, "Count", std::to_string(items->size())))
        return false;
    for (std::size_t i = 0; i < items->size(); ++i)
        if (!ini.writeString(section, itemKey(static_cast<int>(i)), quotedForWrite((*items)[i])))
            return false;
    return true;
}
