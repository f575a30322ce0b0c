#include "numberplan.h"

#include <algorithm>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

namespace platform {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The library's region of calls made from Russia, and of its numbers.
constexpr const char* kRussia = "RU";

NumberKind kindOf(PhoneNumberUtil::PhoneNumberType type) {
    switch (type) {
    case PhoneNumberUtil::FIXED_LINE:
        return NumberKind::FixedLine;
    case PhoneNumberUtil::MOBILE:
        return NumberKind::Mobile;
    case PhoneNumberUtil::FIXED_LINE_OR_MOBILE:
        return NumberKind::FixedLineOrMobile;
    case PhoneNumberUtil::TOLL_FREE:
        return NumberKind::TollFree;
    case PhoneNumberUtil::PREMIUM_RATE:
        return NumberKind::PremiumRate;
    case PhoneNumberUtil::SHARED_COST:
        return NumberKind::SharedCost;
    case PhoneNumberUtil::VOIP:
        return NumberKind::Voip;
    case PhoneNumberUtil::PERSONAL_NUMBER:
        return NumberKind::Personal;
    case PhoneNumberUtil::PAGER:
        return NumberKind::Pager;
    case PhoneNumberUtil::UAN:
        return NumberKind::Uan;
    case PhoneNumberUtil::VOICEMAIL:
        return NumberKind::Voicemail;
    case PhoneNumberUtil::UNKNOWN:
        break;
    }
    return NumberKind::Unknown;
}

} // namespace

std::optional<NumberPlanFacts> describeNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 20 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "+" and the digits: the calling code is read from them, whatever region
    // is named.
    std::string written = "+";
    written.append(digits);
    if (util.Parse(written, kRussia, &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    NumberPlanFacts facts;
    std::string region;
    util.GetRegionCodeForNumber(number, &region);
    if (region != "ZZ" && region != "001")
        facts.region = region;
    // A length possible only for a local number dialled within its area is
    // no whole number.
    if (util.IsPossibleNumberWithReason(number) == PhoneNumberUtil::IS_POSSIBLE)
        facts.fit = util.IsValidNumber(number) ? NumberFit::Valid : NumberFit::NotValid;
    else
        facts.fit = NumberFit::ImpossibleLength;
    facts.kind = kindOf(util.GetNumberType(number));
    util.Format(number, PhoneNumberUtil::INTERNATIONAL, &facts.international);
    if (number.country_code() == util.GetCountryCodeForRegion(kRussia)) {
        // Within Russia the trunk prefix 8 and the same groups as abroad;
        // the library's national form puts the code in brackets.
        // Appended piece by piece: g++ 12 warns falsely of "+" chains here.
        std::string code = "+";
        code.append(std::to_string(number.country_code())).append(" ");
        if (facts.international.starts_with(code))
            facts.fromRussia.append("8 ").append(facts.international, code.size());
    } else {
        util.FormatOutOfCountryCallingNumber(number, kRussia, &facts.fromRussia);
        // "~" is the library's wait for the second dial tone of "8~10".
        std::replace(facts.fromRussia.begin(), facts.fromRussia.end(), '~', ' ');
    }
    return facts;
}

} // namespace platform
