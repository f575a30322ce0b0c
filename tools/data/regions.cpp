// Prints every region libphonenumber supports as tab-separated lines:
//   region, calling code, the region's Russian name by ICU
// The name is empty when ICU has no Russian name of its own for the region.

#include <iostream>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <string>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace {

std::string russianName(const std::string& region) {
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    std::string locale = "und_" + region;
    int32_t length = uloc_getDisplayCountry(locale.c_str(), "ru", name, 256, &status);
    // A fallback to the root data would give the region code itself.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING ||
        status == U_USING_FALLBACK_WARNING)
        return {};
    char utf8[1024];
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &written, name, length, &status);
    if (U_FAILURE(status))
        return {};
    std::string text(utf8, written);
    return text == region ? std::string() : text;
}

} // namespace

int main() {
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);
    if (regions.empty())
        return 1;
    for (const std::string& region : regions)
        std::cout << region << '\t' << util->GetCountryCodeForRegion(region) << '\t'
                  << russianName(region) << '\n';
    return std::cout.good() ? 0 : 1;
}
