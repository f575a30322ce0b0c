// The shipped data files as the program reads them: what a broken regeneration
// (tools/data/regenerate) would spoil, not the sources' own facts.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/feedback.h"
#include "core/views.h"
#include "platform/text.h"
#include "tests/core/fixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

// ---------------------------------------------------------------- every file

struct DataFile {
    const char* name;
    core::LineHolder core::Directory::*holder;
    void (core::Directory::*load)(const core::DataPaths&, core::Feedback&);
    int fields;    // fields every record has, and no more
    int codeField; // the field of digits only; 0 for none
};

void PrintTo(const DataFile& file, std::ostream* out) {
    *out << file.name;
}

const DataFile kFiles[] = {
    {core::kTownFile, &core::Directory::shTown, &core::Directory::LoadTown, 4, 4},
    {core::kMobileFile, &core::Directory::shMobile, &core::Directory::LoadMobile, 3, 3},
    {core::kCountryFile, &core::Directory::shCountry, &core::Directory::LoadCountry, 2, 2},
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
            ASSERT_TRUE(digitsOnly(core::fieldView(line, file.codeField))) << shown(line);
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
std::optional<std::string> repeatedText(const core::ViewTree& tree, std::size_t depth,
                                        const core::ViewNode* parent) {
    const auto& level = tree.level(depth);
    std::size_t first = parent ? parent->firstChild : 0;
    std::size_t count = parent ? parent->childCount : level.size();
    std::set<std::string> seen;
    for (std::size_t i = first; i < first + count; ++i)
        if (!seen.insert(std::string(tree.text(level[i]))).second)
            return std::string(tree.text(level[i]));
    return std::nullopt;
}

TEST_F(LoadedData, EveryGroupIsOneNode) {
    auto town = core::BuildTownTree(directory.shTown);
    ASSERT_TRUE(town);
    EXPECT_EQ(repeatedText(*town, 0, nullptr), std::nullopt);
    for (const core::ViewNode& region : town->level(0)) {
        auto repeated = repeatedText(*town, 1, &region);
        EXPECT_EQ(repeated, std::nullopt)
            << shown(std::string(town->text(region))) << ": " << shown(*repeated);
    }
    for (auto tree :
         {core::BuildMobileTree(directory.shMobile), core::BuildFriendsTree(directory.shFriends)}) {
        ASSERT_TRUE(tree);
        auto repeated = repeatedText(*tree, 0, nullptr);
        EXPECT_EQ(repeated, std::nullopt) << shown(*repeated);
    }
}

TEST_F(LoadedData, EverySupportedRegionHasItsCallingCode) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util.GetSupportedRegions(&regions);
    std::multiset<std::string> expected;
    for (const std::string& region : regions)
        expected.insert(std::to_string(util.GetCountryCodeForRegion(region)));
    std::multiset<std::string> codes;
    for (const std::string& line : heldLines(directory.shCountry))
        codes.insert(core::GetField(line, 2));
    EXPECT_EQ(codes, expected);
}

// A valid ten-digit +7 number of the given type that begins with the digits:
// the digits followed by one digit repeated.
std::optional<PhoneNumber>
plusSevenNumber(const std::string& digits,
                const std::set<PhoneNumberUtil::PhoneNumberType>& types) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    if (digits.size() >= 10)
        return std::nullopt;
    for (char fill = '0'; fill <= '9'; ++fill) {
        PhoneNumber number;
        number.set_country_code(7);
        number.set_national_number(std::stoull(digits + std::string(10 - digits.size(), fill)));
        if (types.count(util.GetNumberType(number)))
            return number;
    }
    return std::nullopt;
}

// Russia and Kazakhstan share +7: each prefix must begin numbers of its own country.
TEST_F(LoadedData, MobilePrefixesOfPlusSevenLieInTheirCountry) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    const std::map<std::string, std::string> countries = {
        {platform::utf8ToCp1251("Россия"), "RU"}, {platform::utf8ToCp1251("Казахстан"), "KZ"}};
    std::map<std::string, int> seen;
    for (const std::string& line : heldLines(directory.shMobile)) {
        auto country = countries.find(core::GetField(line, 1));
        if (country == countries.end())
            continue;
        auto number =
            plusSevenNumber(core::GetField(line, 3),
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

std::string libraryRegion(const PhoneNumberOfflineGeocoder& geocoder, const std::string& code,
                          const PhoneNumber& number) {
    std::string region = geocoder.GetDescriptionForNumber(number, icu::Locale("ru"));
    for (const Correction& c : kCorrectedZones)
        if (code.starts_with(c.zone) && regionsAgree(fromUtf8(region), fromUtf8(c.wrong)))
            return c.right;
    return region;
}

TEST_F(LoadedData, TownRegionsAgreeWithTheGeocoder) {
    PhoneNumberOfflineGeocoder geocoder;
    for (const std::string& line : heldLines(directory.shTown)) {
        std::string code = core::GetField(line, 4);
        auto number = plusSevenNumber(
            code, {PhoneNumberUtil::FIXED_LINE, PhoneNumberUtil::FIXED_LINE_OR_MOBILE});
        ASSERT_TRUE(number) << "no valid number with the code: " << shown(line);
        std::string library = libraryRegion(geocoder, code, *number);
        icu::UnicodeString region = fromUtf8(shown(core::GetField(line, 1)));
        EXPECT_TRUE(regionsAgree(region, fromUtf8(library)))
            << shown(line) << " / region by the geocoder: " << library;
    }
}

} // namespace
