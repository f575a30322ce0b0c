#pragma once

// One promotional message, three short strings of cp1251 text.

#include <string>

namespace net {

struct TPromoRecord {
    std::string Caption; // shown bold on the strip's first line
    std::string Text;    // the second line
    std::string Link;    // never shown; the strip's tooltip, opened on a click

    bool operator==(const TPromoRecord&) const = default;
};

} // namespace net
