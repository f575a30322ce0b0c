// Loading only what a search will show must show what a search over the
// whole load shows: the same lines, the same order, the same one of equal
// lines, with every oddity of the collation (case, ignorable bytes, "№").

#include "core/directory.h"
#include "core/views.h"
#include "fixture.h"

#include <gtest/gtest.h>
#include <random>

using fixture::cp;

namespace {

std::vector<std::string> randomLines(unsigned seed) {
    const std::string alphabet =
        cp("аАбБёЁеЕ№NnoO #Ll·") + std::string("\x01\xad\xa0\x98", 4) + cp("##");
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < 4000; ++i) {
        std::string line(1 + rng() % 7, ' ');
        for (char& c : line)
            c = alphabet[rng() % alphabet.size()];
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> held(const core::LineHolder& h) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < h.count(); ++i)
        out.emplace_back(h.at(i));
    return out;
}

TEST(AssignKept, SameAsAssignThenFilter) {
    const auto lines = randomLines(3);
    for (bool sorted : {false, true}) {
        for (const std::string& pattern :
             {cp("а"), cp("Ёб"), std::string("no"), cp("№"), cp("L")}) {
            SCOPED_TRACE(testing::PrintToString(pattern) + (sorted ? " sorted" : ""));
            const auto keep = core::TownSearchFilter(pattern);
            core::LineHolder whole, only;
            whole.setSorted(sorted);
            only.setSorted(sorted);
            whole.assign(lines);
            only.assignKept(std::vector<std::string_view>(lines.begin(), lines.end()), keep);
            // The loaders sort after assigning when the flag was off.
            whole.setSorted(true);
            only.setSorted(true);
            std::vector<std::string> want;
            for (const auto& l : held(whole))
                if (keep(l))
                    want.push_back(l);
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(held(only), want);
        }
    }
}

// The loaders with a search's filter against the full load and the search.
TEST(AssignKept, LoadersWithTheSearchFilters) {
    fixture::DataDir data;
    std::string bytes;
    for (const auto& l : randomLines(9))
        bytes += l + "\r\n";
    for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
        data.writeBytes(name, bytes);
    fixture::RecordingFeedback feedback;
    for (const std::string& pattern : {cp("а#"), cp("б"), std::string("N")}) {
        SCOPED_TRACE(testing::PrintToString(pattern));
        for (bool reload : {false, true}) {
            core::Directory whole, only;
            whole.LoadAll(data.dir(), feedback);
            if (reload) {
                // A reload leaves the flags on while the lines go in.
                whole.LoadAll(data.dir(), feedback);
                only.LoadAll(data.dir(), feedback);
            }
            only.LoadTown(data.dir(), feedback, core::TownSearchFilter(pattern));
            only.LoadMobile(data.dir(), feedback, core::MobileSearchFilter(pattern));
            only.LoadFriends(data.dir(), feedback, core::FriendsSearchFilter(pattern));
            only.LoadCountry(data.dir(), feedback, core::CountrySearchFilter(pattern));
            EXPECT_EQ(fixture::outline(core::SearchTown(only.shTown, pattern)),
                      fixture::outline(core::SearchTown(whole.shTown, pattern)));
            EXPECT_EQ(fixture::outline(core::SearchMobile(only.shMobile, pattern)),
                      fixture::outline(core::SearchMobile(whole.shMobile, pattern)));
            EXPECT_EQ(fixture::outline(core::SearchFriends(only.shFriends, pattern)),
                      fixture::outline(core::SearchFriends(whole.shFriends, pattern)));
            EXPECT_EQ(core::SearchCountry(only.shCountry, pattern),
                      core::SearchCountry(whole.shCountry, pattern));
            EXPECT_FALSE(core::SearchTown(whole.shTown, pattern).empty());
        }
    }
}

} // namespace
