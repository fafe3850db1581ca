// SPDX-License-Identifier: MIT
#include "ui/dialog_template.h"

#include <algorithm>

namespace vorlisk::ui {
namespace {

int MulDiv(int value, int numerator, int denominator) {
    // The product is formed in 64 bits, so two large int factors cannot overflow before the
    // division brings the value back down.
    const long long product = static_cast<long long>(value) * numerator;
    // Adding half the denominator first makes the integer division round to nearest, halves
    // upwards, for values of zero or more: 15 units at base 6 give (90 + 2) / 4 = 23, not 22.
    return static_cast<int>((product + denominator / 2) / denominator);
}

using K = ControlKind;
using C = Command;
using T = TextId;

}  // namespace

Rect DialogUnitsToPixels(const Rect& units, BaseUnits base) {
    // Position and extent are rounded separately, so a right or bottom edge can differ by a pixel
    // from the converted edge. The device list at x 5, width 457 becomes 8 + 686 = 694, while its
    // edge at 462 units alone would give 693.
    return {MulDiv(units.x, base.x, 4), MulDiv(units.y, base.y, 8), MulDiv(units.width, base.x, 4),
            MulDiv(units.height, base.y, 8)};
}

Size DialogUnitsToPixels(const Size& units, BaseUnits base) {
    return {MulDiv(units.width, base.x, 4), MulDiv(units.height, base.y, 8)};
}

BaseUnits BaseUnitsAt(int dpi) {
    // The default member values are the 96 dpi base, so changing them changes the result at every
    // dpi.
    const BaseUnits at96;
    // The base units are rounded to whole pixels before any control is scaled by them, so sizes
    // follow the rounded base rather than the exact dpi ratio. At 144 dpi the base is 9 x 20 (19.5
    // rounded up), and a height of 377 units becomes 943 pixels, not one and a half times 613.
    return {MulDiv(at96.x, dpi, 96), MulDiv(at96.y, dpi, 96)};
}

const std::vector<TemplateControl>& DialogTemplate() {
    // Built on the first call and kept until the program ends, so references and row pointers
    // handed out stay valid. Row order is the tab order, so moving a row changes keyboard
    // navigation. An empty {} in the caption place means no catalogue text, leaving the template's
    // own caption, and fields left off the end take their defaults: no command, not hidden. The
    // filter field spans x 70 to 200 over the places of the Add and Open Web buttons, which are
    // both marked hidden; showing either would make them overlap.
    static const std::vector<TemplateControl> controls = {
        {IDC_SEARCH, K::kPushButton, {15, 194, 50, 14}, u"\u641C\u7D22", T::kSearch, C::kSearch},
        {IDC_FILTER, K::kFilterEdit, {70, 195, 130, 13}, u""},
        {IDC_ADD, K::kPushButton, {79, 195, 50, 14}, u"\u6DFB\u52A0", {}, C::kAdd, true},
        {IDC_OLD_IP_LABEL, K::kStaticText, {12, 226, 44, 8}, u"\u539FIP", T::kOldIp},
        {IDC_OLD_IP, K::kAddressEntry, {67, 219, 87, 15}, u""},
        {IDC_NEW_IP_LABEL, K::kStaticText, {12, 252, 44, 8}, u"\u65B0IP", T::kNewIp},
        {IDC_NEW_IP, K::kAddressEntry, {67, 245, 87, 15}, u""},
        {IDC_SUBNET_MASK_LABEL,
         K::kStaticText,
         {12, 272, 44, 8},
         u"\u5B50\u7F51\u63A9\u7801",
         T::kSubnetMask},
        {IDC_SUBNET_MASK, K::kAddressEntry, {67, 266, 87, 15}, u""},
        {IDC_GATEWAY_LABEL, K::kStaticText, {12, 292, 44, 8}, u"\u7F51\u5173", T::kGateWay},
        {IDC_GATEWAY, K::kAddressEntry, {67, 287, 87, 15}, u""},
        {IDC_STATIC, K::kStaticText, {12, 312, 34, 11}, u"DNS"},
        {IDC_DNS, K::kAddressEntry, {67, 310, 87, 15}, u""},
        {IDC_PING, K::kPushButton, {159, 244, 30, 16}, u"Ping", T::kPing, C::kPing},
        {IDC_MODIFY_IP,
         K::kPushButton,
         {79, 338, 50, 14},
         u"\u4FEE\u6539IP",
         T::kModifyIp,
         C::kModifyIp},
        {IDC_USE_DHCP, K::kCheckBox, {12, 330, 47, 10}, u"\u4F7F\u7528DHCP", {}, C::kUseDhcp, true},
        {IDC_DEVICE_LIST, K::kDeviceList, {5, 19, 457, 161}, u""},
        {IDC_OPEN_WEB, K::kPushButton, {139, 195, 50, 14}, u"Open Web", {}, C::kOpenWeb, true},
        {IDC_TITLE, K::kTitleLabel, {4, 4, 71, 13}, u"Camrova"},
        {IDC_CLOSE, K::kCloseButton, {454, 1, 13, 11}, u"X", {}, C::kClose},
        {IDC_FIRMWARE_UPGRADE_LABEL,
         K::kStaticText,
         {207, 197, 90, 9},
         u"\u56FA\u4EF6\u5347\u7EA7",
         T::kFirmwareUpgrade},
        {IDC_PACKAGE_PATH, K::kEdit, {207, 219, 137, 13}, u""},
        {IDC_ADD_FILE,
         K::kPushButton,
         {354, 219, 50, 14},
         u"\u6DFB\u52A0\u6587\u4EF6",
         T::kAddFile,
         C::kAddFile},
        {IDC_UPGRADE,
         K::kPushButton,
         {411, 219, 30, 14},
         u"\u5347\u7EA7",
         T::kUpgrade,
         C::kUpgrade},
        {IDC_FIRMWARE_VERSION_LABEL,
         K::kStaticText,
         {207, 241, 53, 10},
         u"\u56FA\u4EF6\u7248\u672C\u4FE1\u606F",
         T::kFirmwareVersion},
        {IDC_FIRMWARE_VERSION, K::kEdit, {271, 238, 132, 13}, u""},
        {IDC_FIRMWARE_GET,
         K::kPushButton,
         {411, 238, 30, 14},
         u"\u83B7\u53D6",
         T::kGet,
         C::kFirmwareGet},
        {IDC_P2P_SETUP_LABEL,
         K::kStaticText,
         {207, 281, 53, 10},
         u"P2P \u914D\u7F6E",
         T::kP2pSetup},
        {IDC_P2P_USER_ID_LABEL, K::kStaticText, {207, 300, 31, 10}, u"\u8D26\u53F7", T::kUserId},
        {IDC_P2P_USER_ID, K::kEdit, {271, 295, 86, 13}, u""},
        {IDC_P2P_PASSWORD_LABEL,
         K::kStaticText,
         {207, 316, 49, 10},
         u"\u6CE8\u518C\u5BC6\u7801",
         T::kPassword},
        {IDC_P2P_PASSWORD, K::kPasswordEdit, {271, 314, 86, 13}, u""},
        {IDC_P2P_SERVER_LABEL,
         K::kStaticText,
         {207, 335, 49, 10},
         u"\u670D\u52A1\u5668\u5730\u5740",
         T::kServerUrl},
        {IDC_P2P_SERVER, K::kEdit, {271, 334, 86, 13}, u""},
        {IDC_P2P_GET, K::kPushButton, {411, 315, 30, 14}, u"\u83B7\u53D6", T::kGet, C::kP2pGet},
        {IDC_P2P_SAVE, K::kPushButton, {411, 335, 30, 14}, u"\u4FDD\u5B58", T::kSetup, C::kP2pSave},
        {IDC_UPGRADE_STATUS, K::kStaticText, {355, 197, 89, 10}, u"  "},
        {IDC_STATUS, K::kStatusLine, {5, 369, 440, 8}, u""},
    };
    return controls;
}

const TemplateControl* FindControl(DialogControlId id) {
    // Held by reference: the returned pointer must lead into the shared table, and a local copy
    // would be gone on return.
    const auto& controls = DialogTemplate();
    // A linear search in tab order, so if two rows shared an identifier the earlier one would be
    // found.
    const auto found =
        std::find_if(controls.begin(), controls.end(),
                     [id](const TemplateControl& control) { return control.id == id; });
    return found == controls.end() ? nullptr : &*found;
}

}  // namespace vorlisk::ui
