// SPDX-License-Identifier: MIT
// The catalogue: every text has a source, the zh_CN table built from the .ts gives the same
// translations Qt's tools hold, and values fill a text in one pass.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <algorithm>

#include "core/discovery/address_rules.h"
#include "ui/text_format.h"
#include "ui/texts.h"
#include "ui/translation_table.h"

namespace vorlisk::ui {
namespace {

// Walks the text ids, the core texts and the address rules to show that they have sources and
// translations, so an entry added later is checked without a new test. A Catalogue without a
// lookup gives the English source, and one built on TranslationTable gives the translation or
// falls back to English. Format is checked on its own, with patterns and values written in the
// test.
TEST(Catalogue, EveryTextHasAnEnglishSourceAndAContext) {
    // The key is context and English together: the same English may stand in two contexts, but not
    // twice in one.
    std::set<std::pair<std::string, std::string>> seen;
    for (int id = 0; id < static_cast<int>(TextId::kCount); ++id) {
        const TextSource source = SourceOf(static_cast<TextId>(id));
        // Has to be an ASSERT, because building a std::string from a null pointer further down
        // would be undefined.
        ASSERT_NE(source.english, nullptr) << id;
        EXPECT_STRNE(source.english, "") << id;
        EXPECT_TRUE(seen.insert({source.context, source.english}).second)
            << "written twice: " << source.english;
    }
}

// Ids and texts come from one list; an id from each part of it still names its own text.
TEST(Catalogue, EachIdNamesItsOwnText) {
    const struct {
        TextId id;
        const char* english;
    } cases[] = {
        {TextId::kTitle, "Camrova"},
        {TextId::kP2pSaveFail, "P2P save fail"},
        {TextId::kSearchingStatus, "Searching\u2026"},
        {TextId::kListSaved, "%1 devices saved to %2"},
        {TextId::kSettingsTitle, "Device web settings"},
        {TextId::kCancel, "Cancel"},
        {TextId::kMenuSendToClient, "Send to client program\tCtrl+Enter"},
        {TextId::kP2pSaveMayHaveTaken, "Cancelled; the device may already have taken the settings"},
    };
    for (const auto& c : cases) EXPECT_STREQ(SourceOf(c.id).english, c.english) << c.english;
}

TEST(Catalogue, EnglishWithoutALookup) {
    const Catalogue english;
    EXPECT_EQ(english.Text(TextId::kTitle), L"Camrova");
    EXPECT_EQ(english.Text(TextId::kIpExisted), L"Warnning!! This IP address is  existed!");
    EXPECT_EQ(english.Text(TextId::kUpgradeNetworkFailed),
              L"Network anomaly,the upgrade file transfer failed \uFF01");
    EXPECT_EQ(english.Core("no connection"), L"no connection");
}

struct Translated {
    const char* name;
    TextId id;
    const wchar_t* chinese;
};

void PrintTo(const Translated& translated, std::ostream* out) {
    *out << translated.name;
}

class ChineseTable : public testing::TestWithParam<Translated> {};

TEST_P(ChineseTable, GivesTheTranslationOfTheTsFile) {
    const Catalogue chinese(TranslationTable("zh_CN"));
    EXPECT_EQ(chinese.Text(GetParam().id), GetParam().chinese);
}

// The last argument turns name into part of the test's name, so each name must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Captions, ChineseTable,
    testing::Values(Translated{"Search", TextId::kSearch, L"\u641C\u7D22"},
                    Translated{"OldIp", TextId::kOldIp, L"\u539FIP"},
                    Translated{"ModifyIp", TextId::kModifyIp, L"\u4FEE\u6539IP"},
                    Translated{"AddFile", TextId::kAddFile, L"\u6DFB\u52A0\u6587\u4EF6"},
                    Translated{"FirmwareVersion", TextId::kFirmwareVersion,
                               L"\u56FA\u4EF6\u7248\u672C\u4FE1\u606F"},
                    Translated{"Get", TextId::kGet, L"\u83B7\u53D6"},
                    Translated{"FirmwareColumn", TextId::kFirmwareColumn, L"\u56FA\u4EF6"},
                    // Other programs find the window by its title: it stays.
                    Translated{"TitleStays", TextId::kTitle, L"Camrova"}),
    [](const testing::TestParamInfo<Translated>& info) { return std::string(info.param.name); });

TEST(ChineseTable, KeepsSemicolonsQuotesAndLineBreaks) {
    // A locale name with an encoding suffix has to select the same table as plain zh_CN.
    const Catalogue chinese(TranslationTable("zh_CN.UTF-8"));
    EXPECT_NE(chinese.Text(TextId::kPackageFilter).find(L"(*.package;*.PKG)"), std::wstring::npos);
    EXPECT_EQ(chinese.Text(TextId::kConflictMore).substr(0, 2), L"\n\u2026");
    // The place has to survive translation, or Format would have nowhere to put the value.
    EXPECT_NE(chinese.Text(TextId::kNotPinged).find(L"%1"), std::wstring::npos);
}

TEST(ChineseTable, EveryCoreTextTheWindowShowsIsTranslated) {
    // Core gives a text back unchanged when it has no translation, so a difference from the
    // English catalogue is the proof of one. A translation spelled like its source would fail here
    // too.
    const Catalogue chinese(TranslationTable("zh_CN"));
    for (const char* english : CoreTexts())
        EXPECT_NE(chinese.Core(english), Catalogue().Core(english)) << english;
}

// Every reason the window gives for refusing an address is in the catalogue, in both languages.
TEST(ChineseTable, EveryAddressRuleIsNamedAndTranslated) {
    const Catalogue chinese(TranslationTable("zh_CN"));
    const std::vector<const char*>& listed = CoreTexts();
    // Starts at 1, so the rule with value 0 is not asked for a description.
    for (int rule = 1; rule < static_cast<int>(AddressRule::kCount); ++rule) {
        const std::string text = DescribeAddressRule(static_cast<AddressRule>(rule));
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const char* entry) {
            return text == entry;
        })) << text;
        EXPECT_NE(chinese.Core(text), Catalogue().Core(text)) << text;
    }
}

TEST(ChineseTable, OtherLanguagesStayEnglish) {
    // zh_TW shares its language part with zh_CN, so the match cannot rest on "zh" alone.
    for (const char* language : {"en", "", "zh_TW", "de_DE"}) {
        const Catalogue catalogue(TranslationTable(language));
        EXPECT_EQ(catalogue.Text(TextId::kSearch), L"Search") << language;
    }
}

struct Filled {
    const wchar_t* pattern;
    // An initializer_list does not own its strings. They live as long as the cases array because
    // they are written in its initializer; a Filled returned from a function would point at
    // strings already gone.
    std::initializer_list<std::wstring> values;
    const wchar_t* text;
};

// Replacing value by value would turn "Ping %1: %2" into "Ping %2: %2" and then into "Ping ok:
// ok"; one pass over the pattern gives "Ping %2: ok". A place without a value, such as %3 with one
// value given, is left as written.
TEST(Format, FillsEachPlaceOnce) {
    const Filled cases[] = {
        {L"%1 of %2 read",
         {L"Firmware version", L"10.0.0.5"},
         L"Firmware version of 10.0.0.5 read"},
        {L"%2 before %1", {L"a", L"b"}, L"b before a"},
        // A value that looks like a place stays as it is.
        {L"Ping %1: %2", {L"%2", L"ok"}, L"Ping %2: ok"},
        {L"100%", {}, L"100%"},
        {L"%3 missing", {L"a"}, L"%3 missing"},
        {L"; %1%2 left out", {L"5", L"+"}, L"; 5+ left out"},
    };
    for (const Filled& c : cases) EXPECT_EQ(Format(c.pattern, c.values), c.text) << c.pattern;
}

}  // namespace
}  // namespace vorlisk::ui
