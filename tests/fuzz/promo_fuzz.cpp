// The messages file fed any bytes: the splitter's lines, the messages
// LoadPromo makes of them, the strip's picks among them, and the local copy
// written and read back.

#include "../tempfolder.h"
#include "net/linesfile.h"
#include "net/loadpromo.h"
#include "net/promopicker.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
    if (!ok)
        std::abort();
}

std::string gPath;

// The line rules written out plainly: NUL ends the text, CR LF and then a lone
// CR become LF, a final LF adds no empty line.
std::vector<std::string> expectedLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i] == '\r' ? '\n' : bytes[i];
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

void checkRecords(const std::vector<std::string>& lines,
                  const std::vector<net::TPromoRecord>& records) {
    check(records.size() == (lines.size() + 1) / 3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        check(records[i].Caption == lines[3 * i].substr(0, 255));
        check(records[i].Text == lines[3 * i + 1].substr(0, 255));
        check(records[i].Link == (3 * i + 2 < lines.size() ? lines[3 * i + 2].substr(0, 255) : ""));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The run's own folder for the file the target writes, kept until it ends.
    static testfolder::TempFolder folder("telvarix-promo-fuzz", /*inMemory=*/true);
    gPath = folder.file("infa.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = net::splitLines(bytes);
    check(lines == expectedLines(bytes));

    const std::vector<net::TPromoRecord> records = net::promoRecords(lines);
    checkRecords(lines, records);

    net::PromoList list;
    list.replace({{"old", "old", "old"}});
    net::LoadPromo(list, lines);
    check(*list.snapshot() == records);

    net::PromoPicker picker;
    for (std::size_t i = 0; i < 1 + size % 8; ++i) {
        std::optional<net::TPromoRecord> shown = picker.next(list);
        check(shown.has_value() == !records.empty());
        if (shown) {
            bool found = false;
            for (const auto& r : records)
                found = found || r == *shown;
            check(found);
        }
    }

    // The local copy: what a run saves is what the next activation reads.
    check(net::writeLinesFile(gPath, lines));
    check(net::readLinesFile(gPath) == lines);
    net::PromoList fromFile;
    check(net::LoadPromoFile(fromFile, gPath));
    check(*fromFile.snapshot() == records);
    return 0;
}
