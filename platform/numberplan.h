#pragma once

// What the numbering plans of the world say of a whole international number,
// from libphonenumber: the region it belongs to, whether it is possible and
// valid there, its type, and how it is written and dialled from Russia. The
// library's metadata is the source; no rule of it is written here.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class NumberKind {
    Unknown,
    FixedLine,
    Mobile,
    FixedLineOrMobile,
    TollFree,
    PremiumRate,
    SharedCost,
    Voip,
    Personal,
    Pager,
    Uan,
    Voicemail,
};

enum class NumberFit {
    Valid,    // possible and valid for its region
    NotValid, // of a possible length, but no valid number of the region
    ImpossibleLength,
};

struct NumberPlanFacts {
    // The library's region ("US", "KZ"), for a number not valid too its
    // best guess; empty when it places the number in no single region.
    std::string region;
    NumberFit fit = NumberFit::ImpossibleLength;
    NumberKind kind = NumberKind::Unknown;
    // "+7 846 212-34-56", "+1 876-502-1234" (UTF-8, the library's grouping).
    std::string international;
    // As dialled from Russia: "8 846 212-34-56", "8 10 1 876-502-1234".
    std::string fromRussia;
    bool operator==(const NumberPlanFacts&) const = default;
};

// For the digits of an international number, calling code first; nothing
// when they start with no calling code the library knows.
std::optional<NumberPlanFacts> describeNumber(std::string_view digits);

} // namespace platform
