// SPDX-License-Identifier: MIT
// The settings dialog both windows show: the encoding field's entries and what it holds, the
// language entries, and what OK refuses.
#include "ui/settings_form.h"

#include <gtest/gtest.h>

#include "ui/translation_table.h"

namespace vorlisk::ui {
namespace {

// Runs the choice lists of the settings dialog in both directions, from a stored setting to the
// index of its entry and from the text in the field back to the value to store. The language list
// is built from a zh_CN catalogue to show which entries change with it. A table of cases then
// fills a WebSettings and compares what SettingsRefusal returns with the whole sentence expected,
// or with no value where OK lets the entry pass.
TEST(SettingsForm, TheEncodingFieldOffersAutomaticFirstAndTakesATypedName) {
    const std::vector<SettingsChoice> choices = EncodingChoices(Catalogue());
    // Stops the test here, since the entries are indexed below. More encodings may be added, but
    // index 2 has to stay GB18030.
    ASSERT_GE(choices.size(), 6u);
    EXPECT_EQ(choices[0].shown, L"Automatic (default)");
    EXPECT_EQ(choices[0].value, L"auto");
    EXPECT_EQ(choices[2].value, L"GB18030");
    EXPECT_EQ(EncodingEntry(choices, "auto"), 0u);
    EXPECT_EQ(EncodingEntry(choices, "gb18030"), 2u);  // as a profile may hold it
    EXPECT_EQ(EncodingEntry(choices, "KOI8-R"), std::nullopt);
    EXPECT_EQ(ChosenEncoding(choices, L"Automatic (default)"), "auto");
    EXPECT_EQ(ChosenEncoding(choices, L"GB18030"), "GB18030");
    // Text that matches no entry is taken as the name itself, without the blanks and tab around it
    // and with its letter case kept.
    EXPECT_EQ(ChosenEncoding(choices, L"  KOI8-R\t"), "KOI8-R");
}

TEST(SettingsForm, LanguagesAreNamedInThemselvesButTheSystemsEntry) {
    const std::vector<SettingsChoice> chinese =
        LanguageChoices(Catalogue(TranslationTable("zh_CN")));
    ASSERT_EQ(chinese.size(), 3u);
    EXPECT_EQ(chinese[0].shown, L"\u8DDF\u968F\u7CFB\u7EDF");
    EXPECT_EQ(chinese[0].value, L"");
    EXPECT_EQ(chinese[1].shown, L"English");
    EXPECT_EQ(chinese[1].value, L"en");
    EXPECT_EQ(chinese[2].value, L"zh_CN");
}

struct RefusalCase {
    const char* what;
    std::wstring user;
    std::string encoding;
    size_t uploads_at_once;
    size_t firmware_connections;
    std::optional<std::wstring> refusal;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.what;
}

class SettingsRefusalTable : public testing::TestWithParam<RefusalCase> {};

TEST_P(SettingsRefusalTable, NamesWhatOkRefuses) {
    const RefusalCase& c = GetParam();
    WebSettings entered;
    entered.user = c.user;
    entered.device_encoding = c.encoding;
    entered.uploads_at_once = c.uploads_at_once;
    entered.firmware_connections = c.firmware_connections;
    EXPECT_EQ(SettingsRefusal(Catalogue(), entered), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefusalTable,
    testing::Values(
        RefusalCase{"the defaults pass", L"admin", "auto", 1, 8, std::nullopt},
        RefusalCase{"the largest numbers pass", L"\u7BA1\u7406 x", "GB18030", 16, 64, std::nullopt},
        RefusalCase{"an unknown encoding", L"admin", "no-such-set", 1, 8,
                    L"The text encoding \"no-such-set\" is not known here."},
        RefusalCase{"no number of uploads", L"admin", "auto", 0, 8,
                    L"Uploads at once (batch upgrade): give a number from 1 to 16."},
        RefusalCase{"too many firmware queries", L"admin", "auto", 1, 65,
                    L"Firmware queries at once: give a number from 1 to 64."},
        RefusalCase{"a user name that would add a header line", L"admin\r\nX-Evil: 1", "auto", 1, 8,
                    L"the HTTP user name holds a control character (such as a line break)"},
        RefusalCase{"a tab in the user name", L"ad\tmin", "auto", 1, 8,
                    L"the HTTP user name holds a control character (such as a line break)"}));

}  // namespace
}  // namespace vorlisk::ui
