#include "registryimport.h"

#include "core/datafile.h"
#include "core/directory.h"
#include "core/mobilegroups.h"
#include "platform/ascii.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/text.h"

#include <ctime>

namespace core {
namespace {

// The name country.txt gives Russia (UTF-8).
constexpr std::string_view kCountry = "Россия";

// Of the lines numbered, the first few, as a user can read them.
constexpr std::size_t kLinesTold = 8;

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::optional<int> number(std::string_view digits) {
    if (!platform::allAsciiDigits(digits))
        return std::nullopt;
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

std::string dateText(int day, int month, int year) {
    return twoDigits(day) + "." + twoDigits(month) + "." + std::to_string(year);
}

// A line as the loader reads it: without its line end, trimmed.
std::string_view content(std::string_view raw) {
    if (raw.ends_with('\n'))
        raw.remove_suffix(1);
    if (raw.ends_with('\r'))
        raw.remove_suffix(1);
    return trimBlanks(raw);
}

bool russianRow(std::string_view line) {
    static const std::string country = platform::utf8ToCp1251(kCountry);
    if (line.empty() || line.front() == '$')
        return false;
    const std::string_view group = fieldView(line, 1);
    return platform::equalUpperCp1251(group, country) ||
           platform::equalUpperCp1251(GroupCountry(group), country);
}

std::string linesTold(const std::vector<std::size_t>& lines) {
    std::string out = lines.size() == 1 ? "строка " : "строки ";
    for (std::size_t i = 0; i < lines.size() && i < kLinesTold; ++i)
        out += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > kLinesTold)
        out += " и ещё " + std::to_string(lines.size() - kLinesTold);
    return out;
}

} // namespace

std::optional<std::string> ReadRegistryDate(std::string_view typed) {
    std::optional<int> day, month, year;
    if (typed.size() == 10 && typed[4] == '-' && typed[7] == '-') {
        year = number(typed.substr(0, 4));
        month = number(typed.substr(5, 2));
        day = number(typed.substr(8, 2));
    } else if (typed.size() == 10 && typed[2] == '.' && typed[5] == '.') {
        day = number(typed.substr(0, 2));
        month = number(typed.substr(3, 2));
        year = number(typed.substr(6, 4));
    }
    if (!day || !month || !year || *month < 1 || *month > 12 || *day < 1 || *year < 1900)
        return std::nullopt;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = kDays[*month - 1] + (*month == 2 && leapYear(*year) ? 1 : 0);
    if (*day > days)
        return std::nullopt;
    return dateText(*day, *month, *year);
}

std::string FileDate(const std::string& path) {
    const platform::FileStamp stamp = platform::fileStamp(path);
    if (!stamp.exists)
        return {};
    const std::time_t seconds = static_cast<std::time_t>(stamp.modifiedNs / 1'000'000'000);
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        return {};
    return dateText(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

std::string SpliceRussianRows(std::string_view file, const RussianMobileRows& rows,
                              std::size_t& removed) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t end = file.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? file.size() : end + 1;
        lines.push_back(file.substr(at, next - at));
        at = next;
    }
    const std::string_view lineEnd =
        !lines.empty() && lines.front().ends_with("\r\n") ? "\r\n" : "\n";
    // The file's leading comment lines (and blank lines among them).
    std::size_t header = 0;
    while (header < lines.size() &&
           (content(lines[header]).empty() || content(lines[header]).front() == '$'))
        ++header;
    std::optional<std::size_t> commentsAt, rowsAt;
    std::vector<bool> drop(lines.size(), false);
    removed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = content(lines[i]);
        if (line.starts_with(platform::trimBlanks(kRegistryCommentMark))) {
            drop[i] = true;
            commentsAt = commentsAt.value_or(i);
        } else if (russianRow(line)) {
            drop[i] = true;
            rowsAt = rowsAt.value_or(i);
            ++removed;
        }
    }
    const std::size_t putComments = commentsAt.value_or(header);
    const std::size_t putRows = rowsAt.value_or(lines.size());

    std::string out;
    out.reserve(file.size() + 64 * rows.rows().size());
    auto put = [&](const std::vector<std::string>& added) {
        for (const std::string& line : added) {
            out += line;
            out += lineEnd;
        }
    };
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i == putComments)
            put(rows.comments());
        if (i == putRows)
            put(rows.rows());
        if (i == lines.size())
            break;
        if (drop[i])
            continue;
        out += lines[i];
        // A last line without its end gets one when new lines follow it.
        if (!lines[i].ends_with('\n') && (putRows > i || putComments > i))
            out += lineEnd;
    }
    return out;
}

RegistryImport ImportRegistry(const std::string& registryPath, std::string_view date,
                              const platform::DataFolder& data, const RegistryTables& tables) {
    RegistryImport result;
    // Paths are shown as the system gives them.
    const std::string& shown = registryPath;
    auto refuse = [&](const std::string& why) {
        result.outcome = RegistryImport::Outcome::Refused;
        result.problems.push_back(why + "; " + kMobileFile + " не изменён");
        return result;
    };
    std::optional<platform::RegularFile> file = platform::RegularFile::open(registryPath);
    if (!file)
        return refuse("«" + shown + "» — не обычный файл или не открывается");
    if (file->size() > kMaxRegistryFile)
        return refuse("«" + shown + "» больше " + std::to_string(kMaxRegistryFile >> 20) +
                      " МБ — это не файл реестра нумерации");
    file.reset();
    const std::optional<std::string> bytes =
        platform::readRegularFile(registryPath, kMaxRegistryFile);
    if (!bytes)
        return refuse("«" + shown + "» не читается");
    const NumberingRegistry registry = NumberingRegistry::read(*bytes);
    if (!registry.ok())
        return refuse("«" + shown + "»: " + registry.error());
    const RussianMobileRows rows = RussianMobileRows::build(registry, tables, date);
    if (!rows.ok())
        return refuse("«" + shown + "»: " + rows.error());

    using Outcome = platform::DataFolder::UserCopy::Outcome;
    const platform::DataFolder::UserCopy copy = data.makeUserCopy(kMobileFile, kMaxDataFile);
    if (copy.outcome == Outcome::InTheWay)
        return refuse("«" + copy.path + "» — не обычный файл или не ваш");
    if (copy.outcome != Outcome::Ready)
        return refuse("не могу сделать свою копию " + std::string(kMobileFile) + " в «" +
                      data.userFolder() + "»");
    const std::string& target = copy.path;
    const std::optional<std::string> old = platform::readRegularFile(target, kMaxDataFile);
    if (!old)
        return refuse("«" + target + "» не читается");
    std::size_t removed = 0;
    const std::string updated = SpliceRussianRows(*old, rows, removed);
    // A file past the loader's bound would be refused whole, every other
    // country's lines with it.
    if (updated.size() > kMaxDataFile)
        return refuse("«" + target + "» вышел бы больше " + std::to_string(kMaxDataFile >> 20) +
                      " МБ, которые читает программа");
    if (!platform::replaceDataFile(target, updated))
        return refuse("не могу записать «" + target + "»");

    result.report.push_back("Реестр нумерации на " + std::string(date) + ": " +
                            std::to_string(rows.ranges()) + " диапазонов, " +
                            std::to_string(rows.merged()) + " после слияния соседних, " +
                            std::to_string(rows.prefixes()) + " префиксов.");
    result.report.push_back("Записан «" + target + "»: строк России было " +
                            std::to_string(removed) + ", стало " +
                            std::to_string(rows.rows().size()) + "; остальные строки не тронуты.");
    for (const Unplaced& u : rows.unplacedHolders())
        result.problems.push_back("ИНН " + u.key + " нет в таблице операторов программы; " +
                                  "оставлено название из реестра «" + u.holder + "» (" +
                                  linesTold(u.lines) + ")");
    for (const Unplaced& u : rows.unplacedTerritories())
        result.problems.push_back("территории «" + u.key + "» нет в таблице регионов программы; " +
                                  "она названа, как в реестре (" + linesTold(u.lines) + ")");
    result.outcome = result.problems.empty() ? RegistryImport::Outcome::Written
                                             : RegistryImport::Outcome::WrittenUnplaced;
    return result;
}

} // namespace core
