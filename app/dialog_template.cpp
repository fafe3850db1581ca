#include "app/dialog_template.h"

namespace {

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

QRect DialogUnitsToPixels(const QRect& units) {
    return QRect(ToPixelsX(units.x()), ToPixelsY(units.y()), ToPixelsX(units.width()),
                 ToPixelsY(units.height()));
}

QSize DialogUnitsToPixels(const QSize& units) {
    return QSize(ToPixelsX(units.width()), ToPixelsY(units.height()));
}

const std::vector<TemplateControl>& DialogTemplate() {
    static const std::vector<TemplateControl> controls = {
        {1001, K::kPushButton, {15, 194, 50, 14}, u"\u641C\u7D22"},
        {1002, K::kPushButton, {79, 195, 50, 14}, u"\u6DFB\u52A0", true},
        {1008, K::kAddressEntry, {67, 219, 87, 15}, u""},
        {1005, K::kAddressEntry, {67, 245, 87, 15}, u""},
        {1006, K::kAddressEntry, {67, 266, 87, 15}, u""},
        {1007, K::kAddressEntry, {67, 287, 87, 15}, u""},
        {1004, K::kPushButton, {79, 338, 50, 14}, u"\u4FEE\u6539IP"},
        {1000, K::kDeviceList, {5, 19, 457, 161}, u""},
        {1003, K::kPushButton, {139, 195, 50, 14}, u"Open Web", true},
        {1014, K::kStaticText, {12, 252, 44, 8}, u"\u65B0IP"},
        {1015, K::kStaticText, {12, 272, 44, 8}, u"\u5B50\u7F51\u63A9\u7801"},
        {1016, K::kStaticText, {12, 292, 44, 8}, u"\u7F51\u5173"},
        {1013, K::kStaticText, {12, 226, 44, 8}, u"\u539FIP"},
        {1009, K::kCheckBox, {12, 330, 47, 10}, u"\u4F7F\u7528DHCP", true},
        {1010, K::kPushButton, {159, 244, 30, 16}, u"Ping"},
        {1012, K::kTitleLabel, {4, 4, 71, 13}, u"Camrova"},
        {1011, K::kCloseButton, {454, 1, 13, 11}, u"X"},
        {1018, K::kStaticText, {207, 197, 90, 9}, u"\u56FA\u4EF6\u5347\u7EA7"},
        {1020, K::kEdit, {207, 219, 137, 13}, u""},
        {1017, K::kPushButton, {354, 219, 50, 14}, u"\u6DFB\u52A0\u6587\u4EF6"},
        {1021, K::kPushButton, {411, 219, 30, 14}, u"\u5347\u7EA7"},
        {1025, K::kStaticText, {207, 241, 53, 10}, u"\u56FA\u4EF6\u7248\u672C\u4FE1\u606F"},
        {1026, K::kEdit, {271, 238, 132, 13}, u""},
        {1027, K::kPushButton, {411, 238, 30, 14}, u"\u83B7\u53D6"},
        {1028, K::kStaticText, {207, 281, 53, 10}, u"P2P \u914D\u7F6E"},
        {1029, K::kEdit, {271, 295, 86, 13}, u""},
        {1030, K::kPushButton, {411, 335, 30, 14}, u"\u4FDD\u5B58"},
        {1031, K::kStaticText, {207, 300, 31, 10}, u"\u8D26\u53F7"},
        {1032, K::kPasswordEdit, {271, 314, 86, 13}, u""},
        {1033, K::kStaticText, {207, 316, 49, 10}, u"\u6CE8\u518C\u5BC6\u7801"},
        {1034, K::kEdit, {271, 334, 86, 13}, u""},
        {1035, K::kStaticText, {207, 335, 49, 10}, u"\u670D\u52A1\u5668\u5730\u5740"},
        {1036, K::kPushButton, {411, 315, 30, 14}, u"\u83B7\u53D6"},
        {0, K::kStaticText, {12, 312, 34, 11}, u"DNS"},
        {1019, K::kAddressEntry, {67, 310, 87, 15}, u""},
        {1023, K::kStaticText, {355, 197, 89, 10}, u"  "},
    };
    return controls;
}
