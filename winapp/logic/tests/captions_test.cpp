// SPDX-License-Identifier: MIT
#include "winapp/logic/captions.h"

#include <gtest/gtest.h>

#include "winapp/logic/command_line.h"

namespace vorlisk::winapp {
namespace {

// Checks the caption lookup in both languages, the choice of language, and the match of the
// command line tail.
TEST(Captions, EnglishAndChineseFromTheTranslationFile) {
    EXPECT_EQ(Caption(kCaptionSearch), L"Search");
    EXPECT_EQ(Caption(kCaptionSearch, Language::kChinese), L"\u641C\u7D22");
    EXPECT_EQ(Caption(kCaptionModifyIp, Language::kChinese), L"\u4FEE\u6539IP");
    EXPECT_EQ(Caption(kCaptionTitle, Language::kChinese), L"Camrova");
    // Walks the whole index range, so a caption added without a Chinese text fails here and prints
    // its index.
    for (int i = 0; i < kCaptionCount; ++i)
        EXPECT_FALSE(Caption(static_cast<CaptionIndex>(i), Language::kChinese).empty()) << i;
}

TEST(Captions, LanguageFromTheSettingOrTheSystem) {
    struct Case {
        const wchar_t* setting;
        const wchar_t* system;
        Language language;
    };
    // A setting that is not empty beats the system's language, and zh counts with a hyphen or an
    // underscore. With both empty the answer is English.
    const Case cases[] = {
        {L"", L"zh-CN", Language::kChinese},   {L"", L"en-US", Language::kEnglish},
        {L"en", L"zh-CN", Language::kEnglish}, {L"zh_CN", L"de-DE", Language::kChinese},
        {L"", L"", Language::kEnglish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.setting, c.system), c.language) << c.setting << "/" << c.system;
}

TEST(CommandLine, OnlyTheExactTailSwitchesSoftModeOn) {
    EXPECT_TRUE(IsSoftModeTail(L"-Soft"));
    // Case, the leading sign and spaces at either end all count.
    for (const wchar_t* tail : {L"-soft", L"-Soft ", L"/Soft", L"-Soft x", L"", L" -Soft"})
        EXPECT_FALSE(IsSoftModeTail(tail)) << tail;
}

}  // namespace
}  // namespace vorlisk::winapp
