#include "shortstring.h"

namespace net {

std::string shortString(std::string_view text) {
    return std::string(text.substr(0, kShortString));
}

std::string BeforeChar(std::string_view S, char C) {
    auto p = S.find(C);
    return std::string(p == std::string_view::npos ? S : S.substr(0, p));
}

std::string AfterChar(std::string_view S, char C) {
    auto p = S.find(C);
    return p == std::string_view::npos ? std::string() : std::string(S.substr(p + 1));
}

} // namespace net
