// SPDX-License-Identifier: MIT
#include "core/webapi/client_handoff.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace vorlisk {
namespace {

// Checks how the window title is taken from INI text and from a file. The table runs
// ClientTitleFromIni over section, key, blank and quote rules, with " Tarvo" (leading blank
// included) expected where no usable value is found. The ConfigFile tests then call
// ReadClientWindowTitle on a path in a temporary directory, once with the file written and once
// without it.
TEST(ClientTitleFromIni, PrivateProfileRules) {
    struct Case {
        const char* ini;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"[STRING]\nclient=Viewer\n", L"Viewer"},
        {"[STRING]\r\nclient=Viewer\r\n", L"Viewer"},
        {"[string]\nCLIENT=Viewer", L"Viewer"},                         // names ignore case
        {"[STRING]\n  client  =   Video Client  \n", L"Video Client"},  // blanks dropped
        {"[STRING]\nclient=\t\"  quoted \"\t\n", L"  quoted "},  // quotes removed, inside kept
        {"[STRING]\nclient='single'\n", L"single"},
        {"[STRING]\nclient=\"unbalanced\n", L"\"unbalanced"},
        {"[STRING]\nclient=a=b\n", L"a=b"},  // the first "=" ends the key
        {"[STRING]\nclient=first\nclient=second\n", L"first"},
        {"[OTHER]\nclient=Wrong\n[STRING]\nclient=Right\n", L"Right"},
        {"[STRING]\nname=x\n[OTHER]\nclient=Wrong\n", L" Tarvo"},  // key in another section
        {"client=NoSection\n", L" Tarvo"},
        {"[STRING]\nclient=\n", L" Tarvo"},  // empty value
        {"[STRING]\nclient=\"\"\n", L" Tarvo"},
        {"[STRING]\nclientx=Viewer\n", L" Tarvo"},
        {"", L" Tarvo"},
        {"\xEF\xBB\xBF[STRING]\nclient=Bom\n", L"Bom"},
        {"[ STRING ]\nclient=Spaced\n", L"Spaced"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientTitleFromIni(c.ini), c.title) << c.ini;
}

TEST(ClientTitleFromIni, LongTitleKeepsTheBufferLength) {
    // 300 characters go in and 254 come out: a long title is shortened, not replaced by the
    // default.
    const std::string ini = "[STRING]\nclient=" + std::string(300, 'T') + "\n";
    EXPECT_EQ(ClientTitleFromIni(ini), std::wstring(254, L'T'));
}

class ConfigFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlisk-handoff-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array and
        // is copied only afterwards.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
        path_ = directory_ + "/config.ini";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty directory; where no file was
        // written, the failed remove is ignored.
        std::remove(path_.c_str());
        ::rmdir(directory_.c_str());
    }
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // test reads it.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    std::string directory_;
    std::string path_;
};

TEST_F(ConfigFile, ReadsTheTitleFromTheFile) {
    Write("[STRING]\nclient=Wall Viewer\n");
    EXPECT_EQ(ReadClientWindowTitle(path_), L"Wall Viewer");
}

TEST_F(ConfigFile, MissingFileGivesTheDefault) {
    EXPECT_EQ(ReadClientWindowTitle(path_), L" Tarvo");
}

}  // namespace
}  // namespace vorlisk
