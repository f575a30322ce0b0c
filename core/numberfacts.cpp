#include "numberfacts.h"

#include "core/answerzones.h"
#include "core/datafile.h"
#include "platform/text.h"

namespace core {
namespace {

// The country whose Russian operators' lines are the registry's (UTF-8).
constexpr std::string_view kRegistryCountry = "Россия";
constexpr std::string_view kRussianCallingCode = "7";

bool ownedByRegistryRange(const NumberOwners& owners, const PhoneNumber& number) {
    if (!number.digits.starts_with(kRussianCallingCode))
        return false;
    static const std::string russia = platform::utf8ToCp1251(kRegistryCountry);
    for (std::uint32_t line : owners.operators())
        if (platform::equalUpperCp1251(fieldView(owners.directory().shMobile.at(line), 1), russia))
            return true;
    return false;
}

} // namespace

std::optional<platform::NumberPlanFacts> NumberPlan(const NumberOwners& owners,
                                                    const PhoneNumber& number) {
    if (number.local)
        return std::nullopt;
    std::optional<platform::NumberPlanFacts> facts = platform::describeNumber(number.digits);
    if (facts && facts->fit != platform::NumberFit::Valid && ownedByRegistryRange(owners, number)) {
        facts->fit = platform::NumberFit::Valid;
        facts->kind = platform::NumberKind::Mobile;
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
    const std::string time = LocalTimeText(NumberZones(owners, number, table), at, naming, table);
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
