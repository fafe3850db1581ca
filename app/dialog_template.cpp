// SPDX-License-Identifier: MIT
#include "app/dialog_template.h"

namespace {

// Holds the window's controls as a table in dialog units and converts such units to pixels. A
// horizontal unit is a quarter of the base width and a vertical one an eighth of the base height,
// so both conversions share this scaling. It multiplies in 64 bits and adds half the denominator
// before dividing, which rounds non-negative values to the nearest pixel: 50 * 7 / 4 is 87.5 and
// gives 88. The table stays in units, and layout code converts each entry when it places it.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

int ToPixelsX(int units) {
    return MulDiv(units, kDialogBaseUnitX, 4);
}
int ToPixelsY(int units) {
    return MulDiv(units, kDialogBaseUnitY, 8);
}

using K = ControlKind;

}  // namespace

// Position and size are rounded separately, so a right edge can differ by a pixel from converting
// the sum. With a base width of 7, x 2 and width 2 give 4 + 4 = 8, while 4 units alone give 7.
QRect DialogUnitsToPixels(const QRect& units) {
    return QRect(ToPixelsX(units.x()), ToPixelsY(units.y()), ToPixelsX(units.width()),
                 ToPixelsY(units.height()));
}

QSize DialogUnitsToPixels(const QSize& units) {
    return QSize(ToPixelsX(units.width()), ToPixelsY(units.height()));
}

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference and pointers into it.
const std::vector<TemplateControl>& DialogTemplate() {
    // Each entry gives id, kind, {x, y, width, height} and caption, with a final flag set on three
    // of them. The y value also decides resizing: the device list ends at 19 + 161 = 180, and
    // ordinary controls from there down move with its bottom edge. A control placed at 179 would
    // stay put and be covered as the list grows. Keep exactly one kDeviceList entry, since the
    // layout takes that edge from it.
    static const std::vector<TemplateControl> controls = {
        {IDC_SEARCH, K::kPushButton, {15, 194, 50, 14}, u"\u641C\u7D22"},
        {IDC_FILTER, K::kFilterEdit, {70, 195, 130, 13}, u""},
        {IDC_ADD, K::kPushButton, {79, 195, 50, 14}, u"\u6DFB\u52A0", true},
        {IDC_OLD_IP, K::kAddressEntry, {67, 219, 87, 15}, u""},
        {IDC_NEW_IP, K::kAddressEntry, {67, 245, 87, 15}, u""},
        {IDC_SUBNET_MASK, K::kAddressEntry, {67, 266, 87, 15}, u""},
        {IDC_GATEWAY, K::kAddressEntry, {67, 287, 87, 15}, u""},
        {IDC_MODIFY_IP, K::kPushButton, {79, 338, 50, 14}, u"\u4FEE\u6539IP"},
        {IDC_DEVICE_LIST, K::kDeviceList, {5, 19, 457, 161}, u""},
        {IDC_OPEN_WEB, K::kPushButton, {139, 195, 50, 14}, u"Open Web", true},
        {IDC_NEW_IP_LABEL, K::kStaticText, {12, 252, 44, 8}, u"\u65B0IP"},
        {IDC_SUBNET_MASK_LABEL, K::kStaticText, {12, 272, 44, 8}, u"\u5B50\u7F51\u63A9\u7801"},
        {IDC_GATEWAY_LABEL, K::kStaticText, {12, 292, 44, 8}, u"\u7F51\u5173"},
        {IDC_OLD_IP_LABEL, K::kStaticText, {12, 226, 44, 8}, u"\u539FIP"},
        {IDC_USE_DHCP, K::kCheckBox, {12, 330, 47, 10}, u"\u4F7F\u7528DHCP", true},
        {IDC_PING, K::kPushButton, {159, 244, 30, 16}, u"Ping"},
        {IDC_TITLE, K::kTitleLabel, {4, 4, 71, 13}, u"Camrova"},
        {IDC_CLOSE, K::kCloseButton, {454, 1, 13, 11}, u"X"},
        {IDC_FIRMWARE_UPGRADE_LABEL,
         K::kStaticText,
         {207, 197, 90, 9},
         u"\u56FA\u4EF6\u5347\u7EA7"},
        {IDC_PACKAGE_PATH, K::kEdit, {207, 219, 137, 13}, u""},
        {IDC_ADD_FILE, K::kPushButton, {354, 219, 50, 14}, u"\u6DFB\u52A0\u6587\u4EF6"},
        {IDC_UPGRADE, K::kPushButton, {411, 219, 30, 14}, u"\u5347\u7EA7"},
        {IDC_FIRMWARE_VERSION_LABEL,
         K::kStaticText,
         {207, 241, 53, 10},
         u"\u56FA\u4EF6\u7248\u672C\u4FE1\u606F"},
        {IDC_FIRMWARE_VERSION, K::kEdit, {271, 238, 132, 13}, u""},
        {IDC_FIRMWARE_GET, K::kPushButton, {411, 238, 30, 14}, u"\u83B7\u53D6"},
        {IDC_P2P_SETUP_LABEL, K::kStaticText, {207, 281, 53, 10}, u"P2P \u914D\u7F6E"},
        {IDC_P2P_USER_ID, K::kEdit, {271, 295, 86, 13}, u""},
        {IDC_P2P_SAVE, K::kPushButton, {411, 335, 30, 14}, u"\u4FDD\u5B58"},
        {IDC_P2P_USER_ID_LABEL, K::kStaticText, {207, 300, 31, 10}, u"\u8D26\u53F7"},
        {IDC_P2P_PASSWORD, K::kPasswordEdit, {271, 314, 86, 13}, u""},
        {IDC_P2P_PASSWORD_LABEL, K::kStaticText, {207, 316, 49, 10}, u"\u6CE8\u518C\u5BC6\u7801"},
        {IDC_P2P_SERVER, K::kEdit, {271, 334, 86, 13}, u""},
        {IDC_P2P_SERVER_LABEL,
         K::kStaticText,
         {207, 335, 49, 10},
         u"\u670D\u52A1\u5668\u5730\u5740"},
        {IDC_P2P_GET, K::kPushButton, {411, 315, 30, 14}, u"\u83B7\u53D6"},
        {IDC_STATIC, K::kStaticText, {12, 312, 34, 11}, u"DNS"},
        {IDC_DNS, K::kAddressEntry, {67, 310, 87, 15}, u""},
        {IDC_UPGRADE_STATUS, K::kStaticText, {355, 197, 89, 10}, u"  "},
        {IDC_STATUS, K::kStatusLine, {5, 369, 440, 8}, u""},
    };
    return controls;
}
