// SPDX-License-Identifier: MIT
#include "winapp/logic/command_line.h"

#include <gtest/gtest.h>

namespace vorlisk::winapp {
namespace {

// Checks that soft mode needs the whole tail to be -Soft: another case, an extra space or a
// further word leaves it off.
TEST(CommandLine, OnlyTheExactTailSwitchesSoftModeOn) {
    EXPECT_TRUE(IsSoftModeTail(L"-Soft"));
    for (const wchar_t* tail : {L"-soft", L"-Soft ", L"/Soft", L"-Soft x", L"", L" -Soft"})
        EXPECT_FALSE(IsSoftModeTail(tail)) << tail;
}

}  // namespace
}  // namespace vorlisk::winapp
