#include "numberanswer.h"

#include "core/entrynumber.h"
#include "core/numberfacts.h"
#include "core/numberowners.h"
#include "core/views.h"
#include "platform/text.h"
#include "platform/zoneclock.h"

namespace core {
namespace {

// The entries of an owners' tree, its deepest level, with the top-level
// node each lies under.
template <typename Each> void forEachEntry(const ViewTree& tree, const Each& each) {
    if (tree.empty())
        return;
    const std::size_t last = tree.depth() - 1;
    for (const ViewNode& node : tree.level(last)) {
        const ViewNode* top = &node;
        for (std::size_t d = last; d > 0; --d)
            top = &tree.level(d - 1)[top->parent];
        each(tree.text(*top), tree.text(node));
    }
}

std::string utf8(std::string_view cp1251) {
    return platform::cp1251ToUtf8(cp1251);
}

} // namespace

std::string WhoseNumberCaption(const Directory& directory, const PhoneNumber& number) {
    return "Чей номер: " + WrittenNumber(directory, number);
}

NumberAnswer AnswerNumber(const Directory& directory, const PhoneNumber& number) {
    NumberAnswer answer;
    answer.title = WhoseNumberCaption(directory, number);
    const NumberOwners owners(directory, number);
    bool countries = false, towns = false, operators = false, friends = false;
    for (const CountryRow& row : CountryOwnerRows(owners)) {
        const std::optional<EntryNumber> code = CountryCodeNumber(row.code);
        answer.lines.push_back("Страна: " + utf8(row.country) +
                               (code ? ", " + code->written : std::string()));
        countries = true;
    }
    std::string lastRegion;
    forEachEntry(TownOwnerTree(owners), [&](std::string_view region, std::string_view town) {
        if (region != lastRegion && region != town.substr(0, region.size()))
            answer.lines.push_back("Регион: " + utf8(region));
        lastRegion = region;
        answer.lines.push_back("Город: " + utf8(town));
        towns = true;
    });
    forEachEntry(MobileOwnerTree(owners), [&](std::string_view, std::string_view entry) {
        answer.lines.push_back("Оператор: " + utf8(entry));
        operators = true;
    });
    forEachEntry(FriendsOwnerTree(owners), [&](std::string_view, std::string_view entry) {
        answer.lines.push_back("Знакомый: " + utf8(entry));
        friends = true;
    });
    if (answer.lines.empty()) {
        answer.lines.push_back("Номер не найден в справочнике");
    } else {
        // What the number itself tells: its local time now, its forms, its kind.
        for (std::string& line :
             NumberFactLines(owners, number, platform::now(), ZoneNaming::Moscow))
            answer.lines.push_back(std::move(line));
    }
    answer.tab = friends     ? AnswerTab::Friends
                 : operators ? AnswerTab::Mobile
                 : towns     ? AnswerTab::Towns
                 : countries ? AnswerTab::Countries
                             : AnswerTab::Towns;
    return answer;
}

} // namespace core
