// Loading, building and searching generated data files of growing size.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/numberowners.h"
#include "core/phonenumber.h"
#include "core/views.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace {

class Silent : public core::Feedback {
public:
    void showWait(const std::string&) override {}
    void hideWait() override {}
    void showMessage(const std::string&) override {}
};

const char* const kSyllables[] = {"ка", "ло", "ми",  "ну",  "ро", "са", "те", "вы",
                                  "зо", "бе", "гра", "дин", "ск", "ов", "ев", "ин"};

std::string word(std::mt19937& rng, int parts) {
    std::string w;
    for (int i = 0; i < parts; ++i)
        w += kSyllables[rng() % std::size(kSyllables)];
    return w;
}

// A data folder with files of n lines shaped like the real ones.
class Data {
public:
    explicit Data(int n) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "telvarix-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        std::mt19937 rng(n);
        std::ofstream town(dir_ / "town.txt"), mobile(dir_ / "mobile.txt"),
            country(dir_ / "country.txt");
        const int regions = std::max(1, n / 1000);
        for (int i = 0; i < n; ++i) {
            int r = int(rng() % regions);
            town << platform::utf8ToCp1251("Область " + std::to_string(r) + "#Район " +
                                           word(rng, 2) + "#" + word(rng, 3) + "#" +
                                           std::to_string(rng() % 100000))
                 << "\r\n";
            mobile << platform::utf8ToCp1251("Город " + word(rng, 2) + "#Оператор " + word(rng, 1) +
                                             "#" + std::to_string(900 + rng() % 100))
                   << "\r\n";
            country << platform::utf8ToCp1251(word(rng, 3) + "#" + std::to_string(rng() % 1000))
                    << "\r\n";
        }
    }
    ~Data() { std::filesystem::remove_all(dir_); }
    std::string dir() const { return dir_.string() + "/"; }

private:
    std::filesystem::path dir_;
};

// Lines added while the sorted flag is on are merged in on the holder's first
// read; a search benchmark must not time that merge in its first run.
void mergePendingLines(const core::LineHolder& holder) {
    benchmark::DoNotOptimize(holder.count());
}

void setLocale() {
    setenv("LANG", "ru_RU.UTF-8", 1);
}

void BM_LoadBuildTown(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    for (auto _ : state) {
        core::Directory d;
        d.LoadTown(data.dir(), feedback);
        auto tree = core::BuildTownTree(d.shTown);
        benchmark::DoNotOptimize(tree);
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadBuildMobile(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    for (auto _ : state) {
        core::Directory d;
        d.LoadMobile(data.dir(), feedback);
        auto tree = core::BuildMobileTree(d.shMobile);
        benchmark::DoNotOptimize(tree);
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadBuildCountry(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    for (auto _ : state) {
        core::Directory d;
        // The second load is the costly one: every line is added while the flag is on.
        d.LoadCountry(data.dir(), feedback);
        d.LoadCountry(data.dir(), feedback);
        auto rows = core::BuildCountryGrid(d.shCountry);
        benchmark::DoNotOptimize(rows);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SearchTown(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    core::Directory d;
    d.LoadTown(data.dir(), feedback);
    mergePendingLines(d.shTown);
    const std::string pattern = platform::utf8ToCp1251("ро");
    for (auto _ : state) {
        auto tree = core::SearchTown(d.shTown, pattern);
        benchmark::DoNotOptimize(tree);
    }
    state.SetComplexityN(state.range(0));
}

// A city's code or name: few entries match, the scan is the whole cost.
void BM_SearchTownSelective(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    core::Directory d;
    d.LoadTown(data.dir(), feedback);
    mergePendingLines(d.shTown);
    const std::string pattern = "#4242";
    for (auto _ : state) {
        auto tree = core::SearchTown(d.shTown, pattern);
        benchmark::DoNotOptimize(tree);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SearchMobile(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    core::Directory d;
    d.LoadMobile(data.dir(), feedback);
    mergePendingLines(d.shMobile);
    const std::string pattern = "95";
    for (auto _ : state) {
        auto tree = core::SearchMobile(d.shMobile, pattern);
        benchmark::DoNotOptimize(tree);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SearchCountry(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(0)));
    Silent feedback;
    core::Directory d;
    d.LoadCountry(data.dir(), feedback);
    mergePendingLines(d.shCountry);
    const std::string pattern = platform::utf8ToCp1251("КА");
    for (auto _ : state) {
        auto rows = core::SearchCountry(d.shCountry, pattern);
        benchmark::DoNotOptimize(rows);
    }
    state.SetComplexityN(state.range(0));
}

// A telephone number typed into each tab's box (range 0: town, mobile,
// country, friends): the search finds nothing, the number's owners are found.
using NumberSearch = std::function<std::size_t(const core::Directory&, std::string_view)>;
const NumberSearch kNumberSearches[] = {
    [](const core::Directory& d, std::string_view t) { return core::FindTown(d, t).nodeCount(); },
    [](const core::Directory& d, std::string_view t) { return core::FindMobile(d, t).nodeCount(); },
    [](const core::Directory& d, std::string_view t) { return core::FindCountry(d, t).size(); },
    [](const core::Directory& d, std::string_view t) {
        return core::FindFriends(d, t).nodeCount();
    },
};
const char* const kNumberTabs[] = {"town", "mobile", "country", "friends"};
const char* const kNumbers[] = {"+7 846 212-34-56", "8 (910) 123-45-67", "+1 876 555 0123",
                                "+44 1481 712345", "8 8482 00-00-03"};

// The four files loaded from `dir` as the window loads them, their pending
// lines merged so that no timed run pays for the merge.
void loadAll(core::Directory& d, const std::string& dir) {
    Silent feedback;
    d.LoadAll(dir, feedback);
    for (const core::LineHolder* holder : {&d.shTown, &d.shMobile, &d.shCountry, &d.shFriends})
        mergePendingLines(*holder);
}

void searchNumbers(benchmark::State& state, const core::Directory& d) {
    const NumberSearch& search = kNumberSearches[state.range(0)];
    std::vector<std::string> numbers;
    for (const char* n : kNumbers)
        numbers.push_back(platform::utf8ToCp1251(n));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search(d, numbers[i++ % numbers.size()]));
    state.SetLabel(kNumberTabs[state.range(0)]);
}

// The shipped files beside the benchmark, the numbers turn by turn.
void BM_NumberSearchShipped(benchmark::State& state) {
    setLocale();
    core::Directory d;
    loadAll(d, platform::executableDir());
    searchNumbers(state, d);
}

void BM_NumberSearch(benchmark::State& state) {
    setLocale();
    Data data(int(state.range(1)));
    core::Directory d;
    loadAll(d, data.dir());
    searchNumbers(state, d);
    state.SetComplexityN(state.range(1));
}

// What telvarix-lookup number does once the files are loaded: every owner
// on every tab.
void BM_NumberOwnersShipped(benchmark::State& state) {
    setLocale();
    core::Directory d;
    loadAll(d, platform::executableDir());
    std::size_t i = 0;
    for (auto _ : state) {
        const core::NumberOwners owners(
            d, *core::ReadPhoneNumber(platform::utf8ToCp1251(kNumbers[i++ % std::size(kNumbers)])));
        benchmark::DoNotOptimize(core::CountryOwnerRows(owners));
        benchmark::DoNotOptimize(core::TownOwnerTree(owners));
        benchmark::DoNotOptimize(core::MobileOwnerTree(owners));
        benchmark::DoNotOptimize(core::FriendsOwnerTree(owners));
    }
}

// The same town lines ended by LF, CR LF or a lone CR (which ends no line and
// is dropped): reading must cost the same for each, whatever the line ends.
void BM_ReadLineEnds(benchmark::State& state) {
    static const char* const kEnds[] = {"\n", "\r\n", "\r"};
    static const char* const kNames[] = {"LF", "CRLF", "CR"};
    const char* end = kEnds[state.range(0)];
    std::string pattern =
        (std::filesystem::temp_directory_path() / "telvarix-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::string path = (dir / "town.txt").string();
    std::mt19937 rng(7);
    std::size_t bytes = 0;
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < int(state.range(1)); ++i) {
            const std::string line =
                platform::utf8ToCp1251("Область " + std::to_string(i % 97) + "#Район " +
                                       word(rng, 2) + "#" + word(rng, 3) + "#" +
                                       std::to_string(rng() % 100000)) +
                end;
            out << line;
            bytes += line.size();
        }
    }
    for (auto _ : state) {
        std::size_t lines = 0;
        benchmark::DoNotOptimize(core::readDataFile(path, [&](std::string_view) { ++lines; }));
        benchmark::DoNotOptimize(lines);
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    std::filesystem::remove_all(dir);
}

#define SIZES RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK(BM_LoadBuildTown)->SIZES;
BENCHMARK(BM_LoadBuildMobile)->SIZES;
BENCHMARK(BM_LoadBuildCountry)->SIZES;
BENCHMARK(BM_SearchTown)->SIZES;
BENCHMARK(BM_SearchTownSelective)->SIZES;
BENCHMARK(BM_SearchMobile)->SIZES;
BENCHMARK(BM_SearchCountry)->SIZES;
BENCHMARK(BM_NumberSearchShipped)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberOwnersShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberSearch)
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLineEnds)
    ->ArgsProduct({{0, 1, 2}, {300000}})
    ->ArgNames({"ends", "lines"})
    ->Unit(benchmark::kMillisecond);

} // namespace
