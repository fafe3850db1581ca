// SPDX-License-Identifier: MIT
#include "ui/row_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlisk::ui {
namespace {

// The captions in English, "-" for a separator.
std::vector<std::wstring> Captions(const std::vector<RowMenuEntry>& entries) {
    // A default Catalogue gives the English texts, so the expected captions can be written out
    // here.
    const Catalogue english;
    std::vector<std::wstring> captions;
    for (const RowMenuEntry& entry : entries)
        captions.push_back(entry.caption ? english.Text(*entry.caption) : L"-");
    return captions;
}

TEST(RowMenu, OverARowEveryEntryInGroups) {
    EXPECT_EQ(
        Captions(RowMenuEntries(true)),
        (std::vector<std::wstring>{
            L"Copy\tCtrl+C", L"Copy IP address", L"Copy MAC", L"-", L"Open web page",
            L"Send to client program\tCtrl+Enter", L"Firmware version", L"Read firmware versions",
            L"Ping this address", L"-", L"Move to this network\u2026",
            L"Assign addresses\u2026\tCtrl+Shift+A", L"Assign as they come\u2026", L"-",
            L"Export\u2026\tCtrl+S", L"-", L"Auto refresh"}));
}

TEST(RowMenu, AnActionAWindowLacksLeavesNoEmptyGroup) {
    // These three make up one whole group. The full menu has four separators; with the group gone
    // one of the two around it must go as well, which leaves three.
    const RowAction missing[] = {RowAction::kMoveToNetwork, RowAction::kAssign,
                                 RowAction::kAsTheyCome};
    const std::vector<std::wstring> captions = Captions(RowMenuEntries(true, missing));
    EXPECT_EQ(std::count(captions.begin(), captions.end(), L"-"), 3);
    // Counted from the end, Auto refresh is -1 and its separator -2, so -3 to -5 show that a
    // single separator stands where the group was.
    EXPECT_EQ(captions.end()[-3], L"Export\u2026\tCtrl+S");
    EXPECT_EQ(captions.end()[-4], L"-");
    EXPECT_EQ(captions.end()[-5], L"Ping this address");
}

TEST(RowMenu, BesideTheRowsOnlyWhatNeedsNoRowAndNoStraySeparator) {
    EXPECT_EQ(
        Captions(RowMenuEntries(false)),
        (std::vector<std::wstring>{L"Read firmware versions", L"-", L"Assign as they come\u2026",
                                   L"-", L"Export\u2026\tCtrl+S", L"-", L"Auto refresh"}));
    // Without these two, both groups ahead of Export are empty. Export must then come first, with
    // no separator left above it.
    const RowAction missing[] = {RowAction::kFirmwareVersions, RowAction::kAsTheyCome};
    EXPECT_EQ(Captions(RowMenuEntries(false, missing)),
              (std::vector<std::wstring>{L"Export\u2026\tCtrl+S", L"-", L"Auto refresh"}));
}

TEST(RowMenu, EveryEntryBelowARowDoesItsOwnThing) {
    std::vector<RowAction> actions;
    for (const RowMenuEntry& entry : RowMenuTable())
        if (entry.caption)
            actions.push_back(entry.action);
    EXPECT_EQ(actions,
              (std::vector<RowAction>{
                  RowAction::kCopy, RowAction::kCopyIp, RowAction::kCopyMac, RowAction::kOpenWeb,
                  RowAction::kSendToClient, RowAction::kFirmware, RowAction::kFirmwareVersions,
                  RowAction::kPing, RowAction::kMoveToNetwork, RowAction::kAssign,
                  RowAction::kAsTheyCome, RowAction::kExport, RowAction::kAutoRefresh}));
}

// Making a second entry checkable fails this test, as does losing the check on Auto refresh.
TEST(RowMenu, AutoRefreshIsTheOneSettingThatIsChecked) {
    std::vector<RowAction> checkable;
    for (const RowMenuEntry& entry : RowMenuTable())
        if (entry.checkable)
            checkable.push_back(entry.action);
    EXPECT_EQ(checkable, std::vector<RowAction>{RowAction::kAutoRefresh});
}

}  // namespace
}  // namespace vorlisk::ui
