#include "directory.h"

#include "core/datafile.h"

#include <vector>

namespace core {
namespace {

// The order of the steps in each loader decides how the sorted flag treats
// duplicates: a holder whose flag is still off when the lines go in keeps
// equal lines, one whose flag is on drops them.

bool readInto(std::vector<std::string>& lines, const std::string& path) {
    return readDataFile(path, [&](std::string_view line) { lines.emplace_back(line); });
}

void forceSort(LineHolder& holder) {
    holder.setSorted(false);
    holder.setSorted(true);
}

} // namespace

void Directory::LoadCountry(const std::string& dataDir, Feedback& feedback) {
    shCountry.clear();
    bool ok =
        readDataFile(dataDir + kCountryFile, [&](std::string_view line) { shCountry.add(line); });
    if (!ok)
        feedback.showMessage("Не могу открыть файл со списком стран");
    forceSort(shCountry);
}

void Directory::LoadMobile(const std::string& dataDir, Feedback& feedback) {
    feedback.showWait("Загрузка кодов операторов мобильной связи");
    std::vector<std::string> lines;
    shMobile.clear();
    if (!readInto(lines, dataDir + kMobileFile))
        feedback.showMessage("Не могу открыть файл со списком операторов мобильной связи");
    shMobile.assign(lines);
    forceSort(shMobile);
    feedback.hideWait();
}

void Directory::LoadTown(const std::string& dataDir, Feedback& feedback) {
    std::vector<std::string> lines;
    feedback.showWait("Загрузка телефонов городов");
    shTown.clear();
    if (!readInto(lines, dataDir + kTownFile))
        feedback.showMessage("Не могу открыть файл со списком городов");
    forceSort(shTown);
    feedback.hideWait();
    // The flag is on by now: every line goes to its place and a line equal to
    // one already held is dropped.
    shTown.assign(lines);
}

void Directory::LoadFriends(const std::string& dataDir, Feedback& feedback) {
    std::vector<std::string> lines;
    feedback.showWait("Загрузка телефонов знакомых");
    shFriends.clear();
    if (!readInto(lines, dataDir + kFriendsFile))
        feedback.showMessage("Не могу открыть файл со списком знакомых");
    shFriends.assign(lines);
    forceSort(shFriends);
    feedback.hideWait();
}

void Directory::LoadAll(const std::string& dataDir, Feedback& feedback) {
    LoadCountry(dataDir, feedback);
    LoadMobile(dataDir, feedback);
    LoadTown(dataDir, feedback);
    LoadFriends(dataDir, feedback);
}

} // namespace core
