#include "loadpromo.h"

#include "linesfile.h"
#include "shortstring.h"

namespace net {

std::vector<TPromoRecord> promoRecords(const std::vector<std::string>& lines) {
    const std::size_t n = lines.size();
    std::vector<TPromoRecord> records;
    records.reserve((n + 1) / 3);
    for (std::size_t i = 0; i + 1 < n; i += 3) {
        TPromoRecord r;
        r.Caption = shortString(lines[i]);
        r.Text = shortString(lines[i + 1]);
        if (i + 2 < n)
            r.Link = shortString(lines[i + 2]);
        records.push_back(std::move(r));
    }
    return records;
}

void LoadPromo(PromoList& FPromo, const std::vector<std::string>& lines) {
    FPromo.replace(promoRecords(lines));
}

bool LoadPromoFile(PromoList& FPromo, const std::string& path) {
    std::optional<std::vector<std::string>> lines = readLinesFile(path);
    if (!lines)
        return false;
    LoadPromo(FPromo, *lines);
    return true;
}

std::string promoReadPath(const platform::DataFolder& data) {
    return data.readPath(kPromoFile);
}

std::string promoWritePath(const platform::DataFolder& data) {
    return data.writePath(kPromoFile);
}

} // namespace net
