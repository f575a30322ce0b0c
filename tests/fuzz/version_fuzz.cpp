// The version text fed any bytes: it is a number exactly when the written
// form allows one, then the number the C library reads, and the offer shows
// the text as received.

#include "net/versioncheck.h"
#include "version.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <regex>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

locale_t gC;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gC = newlocale(LC_ALL_MASK, "C", nullptr);
    check(gC != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::regex form(" *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string looked = text.substr(0, 255);

    std::optional<double> got = net::versionNumber(text);
    check(got == net::versionNumber(looked));
    if (!std::regex_match(looked, form)) {
        check(!got);
    } else {
        errno = 0;
        char* end = nullptr;
        double want = strtod_l(looked.c_str(), &end, gC);
        // Beyond the range of a double the text may read as nothing.
        if (errno != ERANGE || got)
            check(got && *got == want);
    }
    check(net::offersUpdate(text) == (got && *got > telvarix::ProgramVersion));

    const std::string none = net::offerText("");
    const std::size_t at = none.find("  \r\n");
    check(net::offerText(text) == none.substr(0, at) + text + none.substr(at));
    return 0;
}
