#pragma once

// The strip's pick of a message: a 32-bit linear congruential generator whose
// state starts at 0 and is never seeded, so every start of the program shows
// the messages in the same order. The strip is its only user.

#include "promolist.h"

#include <cstdint>
#include <optional>

namespace net {

class PromoPicker {
public:
    // s = (s * 134775813 + 1) mod 2^32, then floor(s * n / 2^32): 0 .. n-1.
    std::uint32_t Random(std::uint32_t n);

    // The message the strip shows next, drawn from the list; nothing, and no
    // draw, while the list is empty: the strip then keeps what it shows.
    std::optional<TPromoRecord> next(const PromoList& FPromo);

private:
    std::uint32_t seed_ = 0;
};

} // namespace net
