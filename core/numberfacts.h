#pragma once

// What a whole telephone number tells of itself, beside its owners: the
// local time at its place, how it is written and dialled from Russia, and
// whether its country has such a number and of which kind.

#include "core/localtimetext.h"
#include "core/numberowners.h"
#include "core/phonenumber.h"
#include "platform/numberplan.h"
#include "platform/zoneclock.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

// The library's verdict on the number, with the one rule of ours over it: a
// Russian number that a line of mobile.txt filed under Russia owns (the
// numbering registry's ranges) is valid and a mobile number, whatever the
// library's older metadata says. Nothing for a local number or one of no
// calling code the library knows.
std::optional<platform::NumberPlanFacts> NumberPlan(const NumberOwners& owners,
                                                    const PhoneNumber& number);

// The kind of number as the answer names it ("мобильный"); empty for none.
std::string NumberKindText(platform::NumberKind kind);

// The answer's lines (UTF-8), in this order, each only when known:
//   "Местное время: 14:05, UTC+4 (Europe/Samara)"
//   "Международный формат: +7 846 212-34-56"
//   "Из России: 8 846 212-34-56"
//   "Тип номера: городской"
// and, for a number its country has no such one of, in place of the last
// three, "Номер: номер такой длины в этой стране не бывает" (a length no
// number there has) or "Номер: такого номера в этой стране нет".
std::vector<std::string> NumberFactLines(const NumberOwners& owners, const PhoneNumber& number,
                                         platform::Instant at, ZoneNaming naming);

} // namespace core
