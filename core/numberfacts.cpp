#include "numberfacts.h"

#include "core/answerzones.h"
#include "core/datafile.h"
#include "core/mobilegroups.h"
#include "core/russianmobilerows.h"
#include "platform/text.h"

namespace core {
namespace {

// The country whose Russian operators' lines are the registry's (UTF-8).
constexpr std::string_view kRegistryCountry = "Россия";
constexpr std::string_view kRussianCallingCode = "7";

// What the registry's lines say of a +7 number: a range holds it (a line
// filed under Россия or a region of it), or it lies in none (the row of
// numbers not allocated), or they tell nothing.
enum class RegistrySays { Nothing, InRange, NotAllocated };

RegistrySays registrySays(const NumberOwners& owners, const PhoneNumber& number) {
    if (!number.digits.starts_with(kRussianCallingCode))
        return RegistrySays::Nothing;
    static const std::string russia = platform::utf8ToCp1251(kRegistryCountry);
    static const std::string notAllocated = platform::utf8ToCp1251(kNotAllocated);
    RegistrySays says = RegistrySays::Nothing;
    for (std::uint32_t line : owners.operators()) {
        const std::string_view row = owners.directory().shMobile.at(line);
        const std::string_view group = fieldView(row, 1);
        const std::string_view country = GroupCountry(group).empty() ? group : GroupCountry(group);
        if (!platform::equalUpperCp1251(country, russia))
            continue;
        if (!fieldView(row, 2).starts_with(notAllocated))
            return RegistrySays::InRange;
        says = RegistrySays::NotAllocated;
    }
    return says;
}

} // namespace

std::optional<platform::NumberPlanFacts> NumberPlan(const NumberOwners& owners,
                                                    const PhoneNumber& number) {
    if (number.local)
        return std::nullopt;
    std::optional<platform::NumberPlanFacts> facts = platform::describeNumber(number.digits);
    if (!facts)
        return facts;
    // The registry is newer than the library's metadata: its ranges are
    // mobile numbers given out, and a 9xx number of no range was given to
    // nobody, whatever the library holds.
    switch (registrySays(owners, number)) {
    case RegistrySays::InRange:
        facts->fit = platform::NumberFit::Valid;
        facts->kind = platform::NumberKind::Mobile;
        break;
    case RegistrySays::NotAllocated:
        if (facts->fit == platform::NumberFit::Valid)
            facts->fit = platform::NumberFit::NotValid;
        break;
    case RegistrySays::Nothing:
        break;
    }
    return facts;
}

std::string NumberKindText(platform::NumberKind kind) {
    using platform::NumberKind;
    switch (kind) {
    case NumberKind::FixedLine:
        return "городской";
    case NumberKind::Mobile:
        return "мобильный";
    case NumberKind::FixedLineOrMobile:
        return "городской или мобильный";
    case NumberKind::TollFree:
        return "бесплатный";
    case NumberKind::PremiumRate:
        return "платный";
    case NumberKind::SharedCost:
        return "с разделением оплаты";
    case NumberKind::Voip:
        return "IP-телефония";
    case NumberKind::Personal:
        return "персональный";
    case NumberKind::Pager:
        return "пейджер";
    case NumberKind::Uan:
        return "единый номер";
    case NumberKind::Voicemail:
        return "голосовая почта";
    case NumberKind::Unknown:
        break;
    }
    return {};
}

std::vector<std::string> NumberFactLines(const NumberOwners& owners, const PhoneNumber& number,
                                         platform::Instant at, ZoneNaming naming) {
    std::vector<std::string> lines;
    if (number.local)
        return lines;
    const ZoneTable& table = owners.directory().zones;
    // A number given to nobody is used nowhere: it has no time.
    const std::string time =
        registrySays(owners, number) == RegistrySays::NotAllocated
            ? std::string()
            : LocalTimeText(NumberZones(owners, number, table), at, naming, table);
    if (!time.empty())
        lines.push_back("Местное время: " + time);
    const std::optional<platform::NumberPlanFacts> plan = NumberPlan(owners, number);
    if (!plan)
        return lines;
    switch (plan->fit) {
    case platform::NumberFit::Valid:
        lines.push_back("Международный формат: " + plan->international);
        lines.push_back("Из России: " + plan->fromRussia);
        if (const std::string kind = NumberKindText(plan->kind); !kind.empty())
            lines.push_back("Тип номера: " + kind);
        break;
    case platform::NumberFit::NotValid:
        lines.push_back("Номер: такого номера в этой стране нет");
        break;
    case platform::NumberFit::ImpossibleLength:
        lines.push_back("Номер: номер такой длины в этой стране не бывает");
        break;
    }
    return lines;
}

} // namespace core
