#pragma once

// Environments the programs meet in sandboxes, chroots and containers, made
// for one test case and put back as they were when it ends: a locale whose
// collation cannot be opened, no collation at all, no executable path (no
// /proc), no home, and a working folder of the case's own.

#include "envguard.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <filesystem>
#include <string>

namespace testenv {

// LC_ALL, LC_COLLATE and LANG as given (null clears one); the collators are
// made anew for them, and again once the case has put them back.
class LocaleGuard {
public:
    LocaleGuard(const char* lcAll, const char* lcCollate, const char* lang)
        : all_("LC_ALL", lcAll), collate_("LC_COLLATE", lcCollate), lang_("LANG", lang) {
        platform::resetCollation();
    }
    // Also the root collation's: the next use, after the variables are back,
    // opens the collators anew.
    ~LocaleGuard() { platform::setRootCollationName(""); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    EnvGuard all_, collate_, lang_;
};

// An ill-formed locale name of twelve letters: ICU opens no collation for it.
inline constexpr const char* kUnopenableLocale = "abcdefghijkl";

// No collation opens, the root one neither: every comparison throws.
class NoCollation {
public:
    NoCollation() { platform::setRootCollationName(kUnopenableLocale); }

private:
    LocaleGuard locale_{nullptr, nullptr, kUnopenableLocale};
};

// executableDir() cannot tell the executable's folder, as without /proc.
class NoExecutablePath {
public:
    NoExecutablePath() { platform::setExecutableLink("/nonexistent/proc/self/exe"); }
    ~NoExecutablePath() { platform::setExecutableLink(nullptr); }
    NoExecutablePath(const NoExecutablePath&) = delete;
    NoExecutablePath& operator=(const NoExecutablePath&) = delete;
};

// No home: HOME as given (unset, or a relative path), no XDG_CONFIG_HOME or
// XDG_DATA_HOME, and a uid without an entry in the user database.
class NoHome {
public:
    explicit NoHome(const char* home = nullptr) : home_("HOME", home) {
        platform::setUserHomeLookup([]() -> const char* { return nullptr; });
    }
    ~NoHome() { platform::setUserHomeLookup(nullptr); }
    NoHome(const NoHome&) = delete;
    NoHome& operator=(const NoHome&) = delete;

private:
    EnvGuard home_;
    EnvGuard config_{"XDG_CONFIG_HOME", nullptr};
    EnvGuard data_{"XDG_DATA_HOME", nullptr};
};

// The process works in `folder` for the case.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path old_;
};

} // namespace testenv
