// The shipped data files as the program reads them: what a broken regeneration
// (tools/data/regenerate) would spoil, not the sources' own facts.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/feedback.h"
#include "core/mobilegroups.h"
#include "core/phonenumber.h"
#include "core/views.h"
#include "platform/text.h"
#include "tests/core/fixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <phonenumbers/geocoding/phonenumber_offline_geocoder.h>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <sstream>
#include <string>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberOfflineGeocoder;
using i18n::phonenumbers::PhoneNumberUtil;

const std::string kDataDir = TELVARIX_SOURCE_DIR "/data/";

using fixture::RecordingFeedback;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string shown(std::string_view cp1251) {
    return platform::cp1251ToUtf8(cp1251);
}

std::vector<std::string> heldLines(const core::LineHolder& holder) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < holder.count(); ++i)
        lines.emplace_back(holder.at(i));
    return lines;
}

// The records as the file spells them: whole lines, neither blank nor comments.
std::vector<std::string> writtenRecords(const std::string& bytes) {
    std::vector<std::string> records;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string_view trimmed = core::trimBlanks(line);
        if (!trimmed.empty() && trimmed.front() != '$')
            records.emplace_back(trimmed);
    }
    return records;
}

bool digitsOnly(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A calling code, and for a country sharing it, a blank and the digits that
// pick the country out ("1 876").
bool dialledCode(std::string_view text) {
    std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return digitsOnly(text);
    return digitsOnly(text.substr(0, blank)) && digitsOnly(text.substr(blank + 1));
}

// A town's code, and for a town owning some of its numbers alone, a colon
// and their beginnings, digits with dashes between, separated by commas
// ("495:50,55", "41631:2-0").
bool townCode(std::string_view text) {
    const std::size_t mark = text.find(':');
    if (mark == std::string_view::npos)
        return digitsOnly(text);
    if (!digitsOnly(text.substr(0, mark)))
        return false;
    for (std::string_view rest = text.substr(mark + 1);;) {
        const std::size_t comma = rest.find(',');
        const std::string_view range = rest.substr(0, comma);
        if (range.empty() || !digitsOnly(range.substr(0, 1)) ||
            !digitsOnly(range.substr(range.size() - 1)) ||
            range.find("--") != std::string_view::npos ||
            !std::all_of(range.begin(), range.end(),
                         [](char c) { return c == '-' || (c >= '0' && c <= '9'); }))
            return false;
        if (comma == std::string_view::npos)
            return true;
        rest.remove_prefix(comma + 1);
    }
}

// ---------------------------------------------------------------- every file

struct DataFile {
    const char* name;
    core::LineHolder core::Directory::*holder;
    void (core::Directory::*load)(const core::DataPaths&, core::Feedback&);
    int fields;    // fields every record has, and no more
    int codeField; // the field of digits only; 0 for none
    bool (*codeShape)(std::string_view) = digitsOnly;
};

void PrintTo(const DataFile& file, std::ostream* out) {
    *out << file.name;
}

const DataFile kFiles[] = {
    {core::kTownFile, &core::Directory::shTown, &core::Directory::LoadTown, 4, 4, townCode},
    {core::kMobileFile, &core::Directory::shMobile, &core::Directory::LoadMobile, 3, 3},
    {core::kCountryFile, &core::Directory::shCountry, &core::Directory::LoadCountry, 2, 2,
     dialledCode},
    {core::kFriendsFile, &core::Directory::shFriends, &core::Directory::LoadFriends, 3, 0},
};

class DataFileTest : public testing::TestWithParam<DataFile> {
protected:
    void SetUp() override {
        (directory.*GetParam().load)(kDataDir, feedback);
        ASSERT_TRUE(feedback.messages().empty()) << feedback.messages().front();
    }
    const core::LineHolder& holder() const { return directory.*GetParam().holder; }

    core::Directory directory;
    RecordingFeedback feedback;
};

TEST_P(DataFileTest, EveryRecordIsHeldAsWritten) {
    std::vector<std::string> written = writtenRecords(readBytes(kDataDir + GetParam().name));
    ASSERT_FALSE(written.empty());
    for (const std::string& record : written)
        ASSERT_LE(record.size(), core::kMaxLine) << "cut on reading: " << shown(record);

    // A record missing from the holder was cut, read as a comment or, in the
    // town holder, dropped as equal to another.
    std::vector<std::string> held = heldLines(holder());
    std::sort(written.begin(), written.end());
    std::sort(held.begin(), held.end());
    auto [w, h] = std::mismatch(written.begin(), written.end(), held.begin(), held.end());
    EXPECT_EQ(held.size(), written.size());
    EXPECT_TRUE(w == written.end())
        << "written " << shown(*w) << ", held " << (h == held.end() ? "nothing" : shown(*h));
}

TEST_P(DataFileTest, RecordsHaveTheirFields) {
    const DataFile& file = GetParam();
    for (std::size_t i = 0; i < holder().count(); ++i) {
        std::string_view line = holder().at(i);
        for (int n = 1; n <= file.fields; ++n) {
            ASSERT_NE(core::GetField(line, n), "--") << "field " << n << ": " << shown(line);
        }
        ASSERT_EQ(core::GetField(line, file.fields + 1), "--") << "extra field: " << shown(line);
        if (file.codeField != 0) {
            ASSERT_TRUE(file.codeShape(core::fieldView(line, file.codeField))) << shown(line);
        }
    }
}

TEST_P(DataFileTest, TextSurvivesCp1251RoundTrip) {
    std::string bytes = readBytes(kDataDir + GetParam().name);
    std::u16string text = platform::cp1251ToUtf16(bytes);
    EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos) << "a byte cp1251 leaves undefined";
    EXPECT_EQ(platform::utf16ToCp1251(text), bytes);
    auto control = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 && c != '\n';
    });
    EXPECT_TRUE(control == bytes.end()) << "control character " << int(*control);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DataFileTest, testing::ValuesIn(kFiles), [](const auto& test) {
    std::string name = test.param.name;
    return name.substr(0, name.find('.'));
});

// ---------------------------------------------------------------- views

class LoadedData : public testing::Test {
protected:
    void SetUp() override {
        directory.LoadAll(kDataDir, feedback);
        ASSERT_TRUE(feedback.messages().empty()) << feedback.messages().front();
    }
    core::Directory directory;
    RecordingFeedback feedback;
};

// The trees start a group whenever a line's group differs from the line
// before, so a group split by the holder's order shows twice.
// The children of node `parent` of the level above, or the top level.
std::optional<std::string> repeatedText(const core::ViewTree& tree, std::size_t depth,
                                        std::optional<std::uint32_t> parent) {
    const auto& level = tree.level(depth);
    std::size_t first = parent ? tree.level(depth - 1)[*parent].firstChild : 0;
    std::size_t count = parent ? tree.childCount(depth - 1, *parent) : level.size();
    std::set<std::string> seen;
    for (std::size_t i = first; i < first + count; ++i)
        if (!seen.insert(std::string(tree.text(level[i]))).second)
            return std::string(tree.text(level[i]));
    return std::nullopt;
}

TEST_F(LoadedData, EveryGroupIsOneNode) {
    auto town = core::BuildTownTree(directory.shTown);
    ASSERT_TRUE(town);
    EXPECT_EQ(repeatedText(*town, 0, std::nullopt), std::nullopt);
    for (std::uint32_t r = 0; r < town->level(0).size(); ++r) {
        auto repeated = repeatedText(*town, 1, r);
        EXPECT_EQ(repeated, std::nullopt)
            << shown(std::string(town->text(town->level(0)[r]))) << ": " << shown(*repeated);
    }
    for (auto tree :
         {core::BuildMobileTree(directory.shMobile), core::BuildFriendsTree(directory.shFriends)}) {
        ASSERT_TRUE(tree);
        auto repeated = repeatedText(*tree, 0, std::nullopt);
        EXPECT_EQ(repeated, std::nullopt) << shown(*repeated);
    }
}

std::string cp(const char* utf8) {
    return platform::utf8ToCp1251(utf8);
}

std::set<std::string> fieldValues(const core::LineHolder& holder, int n) {
    std::set<std::string> values;
    for (const std::string& line : heldLines(holder))
        values.insert(core::GetField(line, n));
    return values;
}

// A valid number of the calling code whose national number begins with the
// digits and, when types are given, is of one of them: the digits filled out
// with one digit repeated, else with a digit and another repeated, over the
// lengths numbers have. Narrow patterns (Anguilla's "264 292 ...") are missed
// by filling: the example numbers of the code's countries stand in, as they do
// for tools/data/PhoneData.java.
std::optional<PhoneNumber>
numberBeginning(int callingCode, const std::string& digits,
                const std::set<PhoneNumberUtil::PhoneNumberType>& types = {}) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    auto fits = [&](const PhoneNumber& number) {
        return util.IsValidNumber(number) &&
               (types.empty() || types.count(util.GetNumberType(number)) > 0);
    };
    for (bool deep : {false, true})
        for (std::size_t length = std::max<std::size_t>(digits.size(), 4); length <= 15; ++length)
            for (char a = '0'; a <= '9'; ++a)
                for (char d = '0'; d <= '9'; ++d) {
                    if (!deep && d != a)
                        continue;
                    std::string national = digits;
                    if (national.size() < length)
                        national += a;
                    national.resize(length, d);
                    PhoneNumber number;
                    number.set_country_code(callingCode);
                    number.set_national_number(std::stoull(national));
                    if (national[0] == '0')
                        number.set_italian_leading_zero(true);
                    if (fits(number))
                        return number;
                }
    std::list<std::string> regions;
    util.GetRegionCodesForCountryCallingCode(callingCode, &regions);
    for (const std::string& region : regions)
        for (auto type : {PhoneNumberUtil::FIXED_LINE, PhoneNumberUtil::MOBILE}) {
            PhoneNumber example;
            std::string national;
            if (util.GetExampleNumberForType(region, type, &example)) {
                util.GetNationalSignificantNumber(example, &national);
                if (national.starts_with(digits) && fits(example))
                    return example;
            }
        }
    return std::nullopt;
}

// Each supported region is one country of the file under its calling code: a
// country of several rows ("1 658", "1 876") counts once, a country missing
// from a shared code shows as a code held too seldom.
TEST_F(LoadedData, EveryCallingCodeHasItsCountries) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util.GetSupportedRegions(&regions);
    std::multiset<std::string> expected, codes;
    for (const std::string& region : regions)
        expected.insert(std::to_string(util.GetCountryCodeForRegion(region)));
    std::set<std::pair<std::string, std::string>> countries;
    for (const std::string& line : heldLines(directory.shCountry)) {
        std::string code = core::GetField(line, 2);
        countries.emplace(core::GetField(line, 1), code.substr(0, code.find(' ')));
    }
    for (const auto& [country, code] : countries)
        codes.insert(code);
    EXPECT_EQ(codes, expected);
}

// The digits after a shared code begin numbers of a country other than the
// code's main one; the rows show what a caller dials.
TEST_F(LoadedData, SharedCodesNameTheDigitsThatPickTheCountry) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    for (const std::string& line : heldLines(directory.shCountry)) {
        std::string code = core::GetField(line, 2);
        std::size_t blank = code.find(' ');
        if (blank == std::string::npos)
            continue;
        int callingCode = std::stoi(code.substr(0, blank));
        auto number = numberBeginning(callingCode, code.substr(blank + 1));
        ASSERT_TRUE(number) << "no valid number: " << shown(line);
        std::string region, main;
        util.GetRegionCodeForNumber(*number, &region);
        util.GetRegionCodeForCountryCode(callingCode, &main);
        EXPECT_NE(region, main) << shown(line);
    }
    const std::vector<std::string> held = heldLines(directory.shCountry);
    const std::set<std::string> rows(held.begin(), held.end());
    for (const char* row :
         {"Ямайка#1 876", "Багамы#1 242", "Гернси#44 1481", "Аландские острова#358 18",
          "Ангилья#1 264", "Ватикан#39 06698", "Германия#49", "Казахстан#7", "Россия#7",
          "США (Соединенные Штаты Америки)#1", "Канада#1"})
        EXPECT_TRUE(rows.count(cp(row))) << row;
    EXPECT_FALSE(rows.count(cp("Ямайка#1")));
}

// The operators tab groups by country: each group is a row of the country
// tab, spelt alike, or a region of one ("Россия, Самарская область"), but for
// the networks of no country.
TEST_F(LoadedData, MobileCountriesAreSpeltAsInTheCountryFile) {
    std::set<std::string> countries = fieldValues(directory.shCountry, 1);
    for (const std::string& group : fieldValues(directory.shMobile, 1)) {
        if (shown(group).find("(+88") != std::string::npos)
            continue;
        const std::string country =
            countries.count(group) ? group : std::string(core::GroupCountry(group));
        EXPECT_TRUE(countries.count(country)) << shown(group);
    }
    for (const char* name :
         {"Россия", "Великобритания (Соединенное Королевство)", "США (Соединенные Штаты Америки)",
          "ОАЭ (Объединенные Арабские Эмираты)", "ЮАР (Южно-Африканская Республика)"})
        EXPECT_TRUE(countries.count(cp(name))) << name;
}

// Russia's rows: "Россия" or a region of it ("Россия, Самарская область").
bool russianGroup(std::string_view group) {
    return group == cp("Россия") || core::GroupCountry(group) == cp("Россия");
}

TEST_F(LoadedData, RussianOperatorsGoByTheirNames) {
    std::set<std::string> operators;
    for (const std::string& line : heldLines(directory.shMobile))
        if (russianGroup(core::fieldView(line, 1)) && core::fieldView(line, 3) != "9")
            operators.insert(shown(core::EntryOperator(core::fieldView(line, 2))));
    for (const char* name : {"МТС", "МегаФон", "Билайн", "Т2 (Tele2)", "Yota", "Сбер Мобайл",
                             "Т-Мобайл", "МТТ", "Ростелеком"})
        EXPECT_TRUE(operators.count(name)) << name;
    for (const char* name : {"MTS", "Tele2"})
        EXPECT_FALSE(operators.count(name)) << name;
    for (const std::string& name : operators)
        EXPECT_FALSE(name.starts_with("ООО ") || name.starts_with("ЗАО ") ||
                     name.starts_with("ОАО ") || name.starts_with("АО "))
            << name;
}

// Russia and Kazakhstan share +7: each prefix must begin numbers of its own country.
TEST_F(LoadedData, MobilePrefixesOfPlusSevenLieInTheirCountry) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    const std::map<std::string, std::string> countries = {
        {platform::utf8ToCp1251("Россия"), "RU"}, {platform::utf8ToCp1251("Казахстан"), "KZ"}};
    std::map<std::string, int> seen;
    for (const std::string& line : heldLines(directory.shMobile)) {
        const std::string group = core::GetField(line, 1);
        auto country = countries.find(russianGroup(group) ? cp("Россия") : group);
        if (country == countries.end())
            continue;
        auto number =
            numberBeginning(7, core::GetField(line, 3),
                            {PhoneNumberUtil::MOBILE, PhoneNumberUtil::FIXED_LINE_OR_MOBILE});
        ASSERT_TRUE(number) << "no mobile number with the prefix: " << shown(line);
        std::string region;
        util.GetRegionCodeForNumber(*number, &region);
        EXPECT_EQ(region, country->second) << shown(line);
        ++seen[country->second];
    }
    EXPECT_GT(seen["RU"], 0);
    EXPECT_GT(seen["KZ"], 0);
}

// ---------------------------------------------------------------- town regions

// The region names of town.txt and the geocoder's Russian descriptions name a
// region differently ("Самарская область", "Самарская обл."; "Республика
// Удмуртия", "Республика Удмуртская"; "Ханты-Мансийский автономный округ",
// "Ханты - Мансийский - Югра АО"). Two names agree when they are of the same
// kind and the region's own first word agrees but for its last few letters;
// regenerate derives the file's names by the same rule.
struct RegionKey {
    std::set<std::u16string> kind;
    std::u16string own;
};

std::vector<std::u16string> words(icu::UnicodeString text) {
    text.toLower(icu::Locale("ru"));
    text.findAndReplace(icu::UnicodeString(u"ё"), icu::UnicodeString(u"е"));
    std::vector<std::u16string> out(1);
    for (int32_t i = 0; i < text.length(); ++i) {
        char16_t c = text.charAt(i);
        if (u_isalpha(c))
            out.back() += c;
        else if (!out.back().empty())
            out.emplace_back();
    }
    if (out.back().empty())
        out.pop_back();
    return out;
}

RegionKey regionKey(const icu::UnicodeString& name) {
    static const std::set<std::u16string> generic = {u"область",    u"край",       u"республика",
                                                     u"автономный", u"автономная", u"округ"};
    static const std::map<std::u16string, std::vector<std::u16string>> abbreviations = {
        {u"обл", {u"область"}}, {u"ао", {u"автономный", u"округ"}}, {u"г", {}}};
    static const std::map<std::u16string, std::u16string> aliases = {{u"тыва", u"тува"}};
    RegionKey key;
    for (const std::u16string& word : words(name)) {
        auto abbreviation = abbreviations.find(word);
        std::vector<std::u16string> expanded =
            abbreviation == abbreviations.end() ? std::vector{word} : abbreviation->second;
        for (const std::u16string& w : expanded) {
            if (generic.count(w))
                key.kind.insert(w);
            else if (key.own.empty())
                key.own = aliases.count(w) ? aliases.at(w) : w;
        }
    }
    return key;
}

bool regionsAgree(const icu::UnicodeString& a, const icu::UnicodeString& b) {
    RegionKey x = regionKey(a), y = regionKey(b);
    if (x.kind != y.kind)
        return false;
    if (x.own == y.own)
        return true;
    auto [i, j] = std::mismatch(x.own.begin(), x.own.end(), y.own.begin(), y.own.end());
    std::size_t common = i - x.own.begin();
    std::size_t shorter = std::min(x.own.size(), y.own.size());
    return common >= std::max<std::size_t>(4, shorter < 3 ? 0 : shorter - 3);
}

icu::UnicodeString fromUtf8(const std::string& text) {
    return icu::UnicodeString::fromUTF8(text);
}

TEST(RegionNames, Agreement) {
    struct Case {
        const char* file;
        const char* library;
        bool agree;
    } cases[] = {
        {"Самарская область", "Самарская обл.", true},
        {"Свердловская область", "Свердловская обл", true},
        {"Москва", "г. Москва", true},
        {"Республика Удмуртия", "Республика Удмуртская", true},
        {"Ханты-Мансийский автономный округ", "Ханты - Мансийский - Югра АО", true},
        {"Республика Саха", "Республика Саха /Якутия/", true},
        {"Чувашская республика", "Чувашская Республика - Чувашия", true},
        {"Республика Тува", "Республика Тыва", true},
        {"Еврейская автономная область", "Еврейская автономная обл.", true},
        // The file's official names against the library's.
        {"Кемеровская область — Кузбасс", "Кемеровская обл.", true},
        {"Удмуртская Республика", "Республика Удмуртская", true},
        {"Республика Северная Осетия — Алания", "Республика Северная Осетия - Алания", true},
        {"Ханты-Мансийский автономный округ — Югра", "Ханты - Мансийский - Югра АО", true},
        {"Чувашская Республика — Чувашия", "Чувашская Республика - Чувашия", true},
        {"Республика Саха (Якутия)", "Республика Саха /Якутия/", true},
        {"Ненецкий автономный округ", "Ненецкий АО", true},
        {"Москва", "Московская обл.", false},
        {"Московская область", "г. Москва", false},
        {"Краснодарский край", "Красноярский край", false},
        {"Самарская область", "Саратовская обл.", false},
        {"Новгородская область", "Новосибирская обл.", false},
        {"Курская область", "Курганская обл.", false},
        {"Республика Алтай", "Алтайский край", false},
        {"Ненецкий автономный округ", "Ямало-Ненецкий АО", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(regionsAgree(fromUtf8(c.file), fromUtf8(c.library)), c.agree)
            << c.file << " / " << c.library;
}

// The library gives these zones each other's region; town.txt corrects them
// while the library still does: zone, the library's wrong region, the right one.
struct Correction {
    const char* zone;
    const char* wrong;
    const char* right;
};
const Correction kCorrectedZones[] = {
    {"495", "Московская обл.", "г. Москва"},
    {"496", "г. Москва", "Московская обл."},
};

// Zones that serve a second subject besides the one the geocoder gives.
const Correction kSharedZones[] = {
    {"495", "г. Москва", "Московская обл."},
    {"498", "Московская обл.", "г. Москва"},
    {"818", "Архангельская обл.", "Ненецкий АО"},
};

std::vector<std::string> libraryRegions(const PhoneNumberOfflineGeocoder& geocoder,
                                        const std::string& code, const PhoneNumber& number) {
    std::string region = geocoder.GetDescriptionForNumber(number, icu::Locale("ru"));
    for (const Correction& c : kCorrectedZones)
        if (code.starts_with(c.zone) && regionsAgree(fromUtf8(region), fromUtf8(c.wrong)))
            region = c.right;
    std::vector<std::string> regions = {region};
    for (const Correction& c : kSharedZones)
        if (code.starts_with(c.zone) && regionsAgree(fromUtf8(region), fromUtf8(c.wrong)))
            regions.push_back(c.right);
    return regions;
}

// Towns of our own table and of the imported area-code table, with their
// region as the file names it: the federal subject's official name.
TEST_F(LoadedData, TownsOfBothTables) {
    const std::vector<std::string> lines = heldLines(directory.shTown);
    struct Town {
        const char* region;
        const char* town;
        const char* code;
    } towns[] = {
        {"Самарская область", "Тольятти", "8482"},
        {"Республика Крым", "Симферополь", "3652"},
        {"Москва", "Москва", "495"},
        {"Волгоградская область", "Волгоград", "8442"},
        {"Самарская область", "Безенчук", "84676"},
        {"Ненецкий автономный округ", "Нарьян-Мар", "81853"},
        {"Ивановская область", "Кинешма", "49331"},
        {"Удмуртская Республика", "Ижевск", "3412"},
        {"Кемеровская область — Кузбасс", "Новокузнецк", "3843"},
        {"Московская область", "Люберцы (номера 50…, 55…)", "495:50,55"},
        {"Московская область", "Клин (номера 24…)", "496:24"},
        {"Амурская область", "Ивановский район (номера 2-0…)", "41631:2-0"},
    };
    for (const Town& t : towns) {
        auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return core::GetField(line, 1) == cp(t.region) &&
                   core::GetField(line, 3) == cp(t.town) && core::GetField(line, 4) == t.code;
        });
        EXPECT_TRUE(found != lines.end()) << t.region << " " << t.town << " " << t.code;
    }
    EXPECT_GE(lines.size(), 2000u);
}

// town.txt's comment lines carry the area-code table's licence as the
// extractor keeps it, paragraphs and all: a blank line of the licence is a
// bare "$".
TEST(TownFile, CarriesTheAreaCodeTablesLicenceWhole) {
    std::ifstream table(TELVARIX_SOURCE_DIR "/tools/data/phone-ru.tsv");
    ASSERT_TRUE(table);
    std::string licence;
    bool inLicence = false;
    for (std::string line; std::getline(table, line);) {
        if (line == "# The package's licence:") {
            inLicence = true;
        } else if (inLicence && line == "#") {
            licence += "$\n";
        } else if (inLicence && line.starts_with("#   ")) {
            licence += "$     " + line.substr(4) + "\n";
        } else if (inLicence) {
            break;
        }
    }
    ASSERT_NE(licence.find("Copyright"), std::string::npos) << licence;
    ASSERT_NE(licence.find("$\n"), std::string::npos) << "a licence of one paragraph";
    EXPECT_NE(shown(readBytes(kDataDir + core::kTownFile)).find(licence), std::string::npos)
        << licence;
}

TEST_F(LoadedData, NoTownIsAPlaceholder) {
    for (const std::string& line : heldLines(directory.shTown)) {
        std::string text = shown(line);
        EXPECT_EQ(text.find("код зоны"), std::string::npos) << text;
        EXPECT_NE(core::GetField(line, 3), "--") << text;
    }
}

// Every subject that the region table names has its towns, under no other name.
TEST_F(LoadedData, EveryFederalSubjectHasItsTowns) {
    std::ifstream table(TELVARIX_SOURCE_DIR "/tools/data/ru-regions.tsv");
    ASSERT_TRUE(table);
    std::set<std::string> subjects;
    for (std::string line; std::getline(table, line);) {
        std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        std::string name = line.substr(tab + 1);
        if (name != "-" && name != "*")
            subjects.insert(platform::utf8ToCp1251(name));
    }
    EXPECT_EQ(fieldValues(directory.shTown, 1), subjects);
}

// The beginnings of the local numbers a town's name tells, "Люберцы
// (номера 50…, 55…)", as their digits; none for a name that tells none.
std::vector<std::string> rangesOfTheName(const std::string& name) {
    const std::string lead = " (номера ", each = "…", between = ", ";
    std::vector<std::string> ranges;
    const std::size_t at = name.find(lead);
    if (at == std::string::npos)
        return ranges;
    const std::size_t from = at + lead.size();
    const std::string list = name.substr(from, name.find(')', from) - from);
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(between, start);
        if (end == std::string::npos)
            end = list.size();
        std::string range = list.substr(start, end - start);
        EXPECT_TRUE(range.ends_with(each)) << name;
        std::erase(range, '-');
        ranges.push_back(range.substr(0, range.size() - each.size()));
        start = end + between.size();
    }
    return ranges;
}

// The ranges a town's name tells are those its code field gives the number
// lookup: of the numbers of its code, the town owns those that begin with
// one of them, by the longest, and no others; a town whose name tells none
// owns all of them. Probed at each digit of each range with each of the
// ten digits there, the rest of the number zeros.
TEST_F(LoadedData, TownNamesTellTheRangesTheLookupReads) {
    std::size_t withRanges = 0;
    for (const std::string& line : heldLines(directory.shTown)) {
        const std::string field = core::GetField(line, 4);
        const std::string code(core::TownDialledCode(field));
        const std::vector<std::string> ranges = rangesOfTheName(shown(core::GetField(line, 3)));
        const auto national = [&](const std::string& start) {
            std::string digits = code + start;
            digits.resize(std::max<std::size_t>(digits.size(), 10), '0');
            return digits;
        };
        if (ranges.empty()) {
            EXPECT_EQ(code, field) << shown(line);
            EXPECT_EQ(core::TownCodePrefixLength(field, national("")), code.size()) << shown(line);
            continue;
        }
        ++withRanges;
        EXPECT_EQ(std::count(field.begin(), field.end(), ',') + 1, std::ssize(ranges))
            << shown(line);
        for (const std::string& range : ranges)
            for (std::size_t k = 0; k < range.size(); ++k)
                for (char d = '0'; d <= '9'; ++d) {
                    const std::string probe = national(range.substr(0, k) + d);
                    std::size_t want = 0;
                    for (const std::string& r : ranges)
                        if (probe.substr(code.size()).starts_with(r))
                            want = std::max(want, code.size() + r.size());
                    ASSERT_EQ(core::TownCodePrefixLength(field, probe), want)
                        << shown(line) << " " << probe;
                }
    }
    EXPECT_GE(withRanges, 200u);
}

TEST_F(LoadedData, TownRegionsAgreeWithTheGeocoder) {
    PhoneNumberOfflineGeocoder geocoder;
    for (const std::string& line : heldLines(directory.shTown)) {
        std::string code(core::TownDialledCode(core::GetField(line, 4)));
        auto number = numberBeginning(
            7, code, {PhoneNumberUtil::FIXED_LINE, PhoneNumberUtil::FIXED_LINE_OR_MOBILE});
        ASSERT_TRUE(number) << "no valid number with the code: " << shown(line);
        std::vector<std::string> library = libraryRegions(geocoder, code, *number);
        icu::UnicodeString region = fromUtf8(shown(core::GetField(line, 1)));
        EXPECT_TRUE(
            std::any_of(library.begin(), library.end(),
                        [&](const std::string& r) { return regionsAgree(region, fromUtf8(r)); }))
            << shown(line) << " / region by the geocoder: " << library.front();
    }
}

} // namespace
