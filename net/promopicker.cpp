#include "promopicker.h"

namespace net {

std::uint32_t PromoPicker::Random(std::uint32_t n) {
    seed_ = seed_ * 134775813u + 1u; // unsigned arithmetic wraps mod 2^32
    return static_cast<std::uint32_t>((std::uint64_t(seed_) * n) >> 32);
}

std::optional<TPromoRecord> PromoPicker::next(const PromoList& FPromo) {
    PromoList::Snapshot records = FPromo.snapshot();
    if (records->empty())
        return std::nullopt;
    return (*records)[Random(static_cast<std::uint32_t>(records->size()))];
}

} // namespace net
