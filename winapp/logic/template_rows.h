// SPDX-License-Identifier: MIT
#pragma once
// The window's controls in template order (also the tab order), with their rectangles in
// dialog units and the caption they show. Toolkit-free; mirrors app/dialog_template until the
// shared window logic owns one table for both windows.
#include <vector>

namespace vorlisk::winapp {

enum ControlId {
    kIdStatic = 0xFFFF,  // a static text without an identifier (the dialog manager's -1)
    kIdDeviceList = 1000,
    kIdSearch = 1001,
    kIdAdd = 1002,
    kIdOpenWeb = 1003,
    kIdModifyIp = 1004,
    kIdNewIp = 1005,
    kIdSubnetMask = 1006,
    kIdGateway = 1007,
    kIdOldIp = 1008,
    kIdUseDhcp = 1009,
    kIdPing = 1010,
    kIdClose = 1011,
    kIdTitle = 1012,
    kIdOldIpLabel = 1013,
    kIdNewIpLabel = 1014,
    kIdSubnetMaskLabel = 1015,
    kIdGatewayLabel = 1016,
    kIdAddFile = 1017,
    kIdFirmwareUpgradeLabel = 1018,
    kIdDns = 1019,
    kIdPackagePath = 1020,
    kIdUpgrade = 1021,
    kIdUpgradeStatus = 1023,
    kIdFirmwareVersionLabel = 1025,
    kIdFirmwareVersion = 1026,
    kIdFirmwareGet = 1027,
    kIdP2pSetupLabel = 1028,
    kIdP2pUserId = 1029,
    kIdP2pSave = 1030,
    kIdP2pUserIdLabel = 1031,
    kIdP2pPassword = 1032,
    kIdP2pPasswordLabel = 1033,
    kIdP2pServer = 1034,
    kIdP2pServerLabel = 1035,
    kIdP2pGet = 1036,
    kIdFilter = 1040,
    kIdStatus = 1041,
};

enum class ControlKind {
    kPushButton,
    kAddressEntry,
    kDeviceList,
    kStaticText,
    kTitleLabel,
    kCheckBox,
    kEdit,
    kPasswordEdit,
    kCloseButton,
    kFilterEdit,
    kStatusLine
};

struct UnitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const UnitRect&) const = default;
};

struct TemplateRow {
    ControlId id;
    ControlKind kind;
    UnitRect units;
    int caption;           // index of the caption table, -1: the template text below
    const wchar_t* text;   // the template's own caption
    bool hidden = false;
};

constexpr int kTemplateWidthUnits = 469;
constexpr int kTemplateHeightUnits = 377;

const std::vector<TemplateRow>& TemplateRows();

}  // namespace vorlisk::winapp
