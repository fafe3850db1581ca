// SPDX-License-Identifier: MIT
// The template rows: unique identifiers, the tab chains installers type along, commands on the
// buttons, and the layout that grows the list with the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ui/dialog_layout.h"
#include "ui/dialog_template.h"

namespace vorlisk::ui {
namespace {

// Tab stops in template order.
std::vector<DialogControlId> TabChain() {
    std::vector<DialogControlId> chain;
    for (const TemplateControl& control : DialogTemplate()) {
        // A kind counts as a stop unless it is one of these three, so a new kind that takes no
        // focus has to be excluded here or it breaks the chains expected below.
        const bool stop = control.kind != ControlKind::kStaticText &&
                          control.kind != ControlKind::kTitleLabel &&
                          control.kind != ControlKind::kStatusLine && !control.hidden;
        if (stop)
            chain.push_back(control.id);
    }
    return chain;
}

// True when `ids` follow each other directly in the tab chain.
bool Consecutive(const std::vector<DialogControlId>& ids) {
    const std::vector<DialogControlId> chain = TabChain();
    // std::search looks for the identifiers as one unbroken run and returns the end when there is
    // none. A visible control placed between two of them fails the check; a label or a hidden
    // control does not, since TabChain drops both.
    const auto start = std::search(chain.begin(), chain.end(), ids.begin(), ids.end());
    return start != chain.end();
}

TEST(DialogTemplate, IdentifiersAreUnique) {
    std::set<int> seen;
    for (const TemplateControl& control : DialogTemplate()) {
        // Labels that nothing refers to may share IDC_STATIC, so it is exempt. For the others,
        // insert reports false in `second` on a repeat.
        if (control.id != IDC_STATIC) {
            EXPECT_TRUE(seen.insert(control.id).second) << control.id;
        }
    }
}

TEST(DialogTemplate, TabGoesFieldByFieldBeforeAGroupsButtons) {
    EXPECT_TRUE(Consecutive({IDC_SEARCH, IDC_FILTER}));
    EXPECT_TRUE(Consecutive(
        {IDC_OLD_IP, IDC_NEW_IP, IDC_SUBNET_MASK, IDC_GATEWAY, IDC_DNS, IDC_PING, IDC_MODIFY_IP}));
    EXPECT_TRUE(Consecutive({IDC_PACKAGE_PATH, IDC_ADD_FILE, IDC_UPGRADE}));
    EXPECT_TRUE(Consecutive({IDC_FIRMWARE_VERSION, IDC_FIRMWARE_GET}));
    EXPECT_TRUE(Consecutive(
        {IDC_P2P_USER_ID, IDC_P2P_PASSWORD, IDC_P2P_SERVER, IDC_P2P_GET, IDC_P2P_SAVE}));
}

TEST(DialogTemplate, ButtonsCarryTheirCommands) {
    const std::pair<DialogControlId, Command> cases[] = {
        {IDC_SEARCH, Command::kSearch},
        {IDC_MODIFY_IP, Command::kModifyIp},
        {IDC_PING, Command::kPing},
        {IDC_CLOSE, Command::kClose},
        {IDC_ADD_FILE, Command::kAddFile},
        {IDC_UPGRADE, Command::kUpgrade},
        {IDC_FIRMWARE_GET, Command::kFirmwareGet},
        {IDC_P2P_GET, Command::kP2pGet},
        {IDC_P2P_SAVE, Command::kP2pSave},
        {IDC_ADD, Command::kAdd},
        {IDC_OPEN_WEB, Command::kOpenWeb},
        {IDC_USE_DHCP, Command::kUseDhcp},
    };
    for (const auto& [id, command] : cases) {
        // The assertion has to come before the dereference on the next line. It ends the test at
        // the first missing control, while a wrong command lets the remaining cases run.
        ASSERT_NE(FindControl(id), nullptr) << id;
        EXPECT_EQ(FindControl(id)->command, command) << id;
    }
    EXPECT_EQ(FindControl(static_cast<DialogControlId>(4242)), nullptr);
}

TEST(DialogUnits, ConvertLikeTheDialogManagerAndScaleWithTheMonitor) {
    EXPECT_EQ(DialogUnitsToPixels(kDialogUnits), (Size{704, 613}));
    // The results fit base units of 6 by 13 with halves rounded up: x is 15 * 6 / 4 = 22.5, so 23,
    // and the height is 14 * 13 / 8 = 22.75, so 23.
    EXPECT_EQ(DialogUnitsToPixels(Rect{15, 194, 50, 14}), (Rect{23, 315, 75, 23}));
    const BaseUnits at144 = BaseUnitsAt(144);
    EXPECT_EQ(at144.x, 9);
    EXPECT_EQ(at144.y, 20);
    // The base units are scaled and rounded first, 13 * 1.5 = 19.5 giving 20, and the size is
    // converted from them. Multiplying the 704 by 613 pixels by 1.5 would give 1056 by 920
    // instead.
    EXPECT_EQ(DialogUnitsToPixels(kDialogUnits, at144), (Size{1055, 943}));
}

TEST(DialogLayout, TheListGrowsAndWhatLiesBelowItMoves) {
    // The extra is in pixels and is added after the conversion from dialog units. The list takes
    // it as size, the search button as a move down, the close button as a move right, and the
    // title ignores it.
    const Size extra{100, 50};
    const Rect list = PlaceControl(*FindControl(IDC_DEVICE_LIST), extra);
    const Rect list_at_template = DialogUnitsToPixels(FindControl(IDC_DEVICE_LIST)->units);
    EXPECT_EQ(list.width, list_at_template.width + 100);
    EXPECT_EQ(list.height, list_at_template.height + 50);
    const Rect search = PlaceControl(*FindControl(IDC_SEARCH), extra);
    EXPECT_EQ(search.y, DialogUnitsToPixels(FindControl(IDC_SEARCH)->units).y + 50);
    const Rect close = PlaceControl(*FindControl(IDC_CLOSE), extra);
    EXPECT_EQ(close.x, DialogUnitsToPixels(FindControl(IDC_CLOSE)->units).x + 100);
    const Rect title = PlaceControl(*FindControl(IDC_TITLE), extra);
    EXPECT_EQ(title, DialogUnitsToPixels(FindControl(IDC_TITLE)->units));
}

TEST(DialogLayout, FirstSizeLeavesRoomForAScrollBarWhereTheScreenCutsOneSide) {
    const Size full = DialogUnitsToPixels(kDialogUnits);
    EXPECT_EQ(FirstWindowSize({1920, 1080}, 15), full);
    // The screen cuts the height from 613 to 500, so a vertical scroll bar appears and its 15
    // pixels are added to the width: 704 + 15 = 719.
    EXPECT_EQ(FirstWindowSize({1920, 500}, 15), (Size{full.width + 15, 500}));
    EXPECT_EQ(SmallestWindowSize({600, 400}), (Size{600, 400}));
}

}  // namespace
}  // namespace vorlisk::ui
