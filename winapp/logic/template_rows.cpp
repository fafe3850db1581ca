// SPDX-License-Identifier: MIT
#include "winapp/logic/template_rows.h"

#include "winapp/logic/captions.h"

namespace vorlisk::winapp {
namespace {

using K = ControlKind;

}  // namespace

// The table is a local static: the first call builds it, once even if threads race, and later
// calls return the same vector. The texts are string literals, so a copied row keeps a valid
// pointer.
const std::vector<TemplateRow>& TemplateRows() {
    // Row order is the tab order, so moving a row changes how Tab walks the window; the filter
    // follows Search although its identifier is one of the highest. Rectangles are x, y, width,
    // height and stay inside 469 by 377 units: the status line ends exactly at 369 + 8 = 377. The
    // filter spans x 70 to 200 and so covers the places of Add (79 to 129) and Open Web (139 to
    // 189), which are both hidden. A row that leaves out the last value is visible.
    static const std::vector<TemplateRow> rows = {
        {kIdSearch, K::kPushButton, {15, 194, 50, 14}, kCaptionSearch, L"\u641C\u7D22"},
        {kIdFilter, K::kFilterEdit, {70, 195, 130, 13}, -1, L""},
        {kIdAdd, K::kPushButton, {79, 195, 50, 14}, -1, L"\u6DFB\u52A0", true},
        {kIdOldIp, K::kAddressEntry, {67, 219, 87, 15}, -1, L""},
        {kIdNewIp, K::kAddressEntry, {67, 245, 87, 15}, -1, L""},
        {kIdSubnetMask, K::kAddressEntry, {67, 266, 87, 15}, -1, L""},
        {kIdGateway, K::kAddressEntry, {67, 287, 87, 15}, -1, L""},
        {kIdModifyIp, K::kPushButton, {79, 338, 50, 14}, kCaptionModifyIp, L"\u4FEE\u6539IP"},
        {kIdDeviceList, K::kDeviceList, {5, 19, 457, 161}, -1, L""},
        {kIdOpenWeb, K::kPushButton, {139, 195, 50, 14}, -1, L"Open Web", true},
        {kIdNewIpLabel, K::kStaticText, {12, 252, 44, 8}, kCaptionNewIp, L"\u65B0IP"},
        {kIdSubnetMaskLabel, K::kStaticText, {12, 272, 44, 8}, kCaptionSubnetMask,
         L"\u5B50\u7F51\u63A9\u7801"},
        {kIdGatewayLabel, K::kStaticText, {12, 292, 44, 8}, kCaptionGateWay, L"\u7F51\u5173"},
        {kIdOldIpLabel, K::kStaticText, {12, 226, 44, 8}, kCaptionOldIp, L"\u539FIP"},
        {kIdUseDhcp, K::kCheckBox, {12, 330, 47, 10}, -1, L"\u4F7F\u7528DHCP", true},
        {kIdPing, K::kPushButton, {159, 244, 30, 16}, kCaptionPing, L"Ping"},
        {kIdTitle, K::kTitleLabel, {4, 4, 71, 13}, -1, L"Camrova"},
        {kIdClose, K::kCloseButton, {454, 1, 13, 11}, -1, L"X"},
        {kIdFirmwareUpgradeLabel, K::kStaticText, {207, 197, 90, 9}, kCaptionFirmwareUpgrade,
         L"\u56FA\u4EF6\u5347\u7EA7"},
        {kIdPackagePath, K::kEdit, {207, 219, 137, 13}, -1, L""},
        {kIdAddFile, K::kPushButton, {354, 219, 50, 14}, kCaptionAddFile,
         L"\u6DFB\u52A0\u6587\u4EF6"},
        {kIdUpgrade, K::kPushButton, {411, 219, 30, 14}, kCaptionUpgrade, L"\u5347\u7EA7"},
        {kIdFirmwareVersionLabel, K::kStaticText, {207, 241, 53, 10}, kCaptionFirmwareVersion,
         L"\u56FA\u4EF6\u7248\u672C\u4FE1\u606F"},
        {kIdFirmwareVersion, K::kEdit, {271, 238, 132, 13}, -1, L""},
        {kIdFirmwareGet, K::kPushButton, {411, 238, 30, 14}, kCaptionGet, L"\u83B7\u53D6"},
        {kIdP2pSetupLabel, K::kStaticText, {207, 281, 53, 10}, kCaptionP2pSetup,
         L"P2P \u914D\u7F6E"},
        {kIdP2pUserId, K::kEdit, {271, 295, 86, 13}, -1, L""},
        {kIdP2pSave, K::kPushButton, {411, 335, 30, 14}, kCaptionSetup, L"\u4FDD\u5B58"},
        {kIdP2pUserIdLabel, K::kStaticText, {207, 300, 31, 10}, kCaptionUserId, L"\u8D26\u53F7"},
        {kIdP2pPassword, K::kPasswordEdit, {271, 314, 86, 13}, -1, L""},
        {kIdP2pPasswordLabel, K::kStaticText, {207, 316, 49, 10}, kCaptionPassword,
         L"\u6CE8\u518C\u5BC6\u7801"},
        {kIdP2pServer, K::kEdit, {271, 334, 86, 13}, -1, L""},
        {kIdP2pServerLabel, K::kStaticText, {207, 335, 49, 10}, kCaptionServerUrl,
         L"\u670D\u52A1\u5668\u5730\u5740"},
        {kIdP2pGet, K::kPushButton, {411, 315, 30, 14}, kCaptionGet, L"\u83B7\u53D6"},
        {kIdStatic, K::kStaticText, {12, 312, 34, 11}, -1, L"DNS"},
        {kIdDns, K::kAddressEntry, {67, 310, 87, 15}, -1, L""},
        {kIdUpgradeStatus, K::kStaticText, {355, 197, 89, 10}, -1, L"  "},
        {kIdStatus, K::kStatusLine, {5, 369, 440, 8}, -1, L""},
    };
    return rows;
}

}  // namespace vorlisk::winapp
