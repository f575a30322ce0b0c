#pragma once

// The answer to "whose number is this" in a few lines of text, as the tray's
// notification tells it: the country, the region and town, the operator and
// the acquaintances that own the number, and the tab that shows them.

#include "core/directory.h"
#include "core/phonenumber.h"

#include <string>
#include <vector>

namespace core {

// The tabs in the window's order.
enum class AnswerTab { Towns, Mobile, Countries, Friends };

struct NumberAnswer {
    // "Чей номер: +7 916 123-45-67" (UTF-8).
    std::string title;
    // "Страна: Россия, +7", "Регион: …", "Город: …", "Оператор: …",
    // "Знакомый: …", one an owner; "Номер не найден в справочнике" when the
    // number has none (UTF-8).
    std::vector<std::string> lines;
    // The tab that shows the owner told first among the acquaintances, the
    // operators, the towns and the countries.
    AnswerTab tab = AnswerTab::Towns;
};

NumberAnswer AnswerNumber(const Directory& directory, const PhoneNumber& number);

// The caption of the tray's item for a number, and for none.
std::string WhoseNumberCaption(const Directory& directory, const PhoneNumber& number);
inline constexpr char kNoNumberCaption[] = "Чей номер: в буфере обмена нет номера";

} // namespace core
