// SPDX-License-Identifier: MIT
#pragma once
// Control identifiers of the window: the only place their numbers are written.

namespace vorlisk::ui {

enum DialogControlId : int {
    IDC_STATIC = 0,  // a static text without an identifier
    IDC_DEVICE_LIST = 1000,
    IDC_SEARCH = 1001,
    IDC_ADD = 1002,       // hidden: hand-off to the client program
    IDC_OPEN_WEB = 1003,  // hidden
    IDC_MODIFY_IP = 1004,
    IDC_NEW_IP = 1005,
    IDC_SUBNET_MASK = 1006,
    IDC_GATEWAY = 1007,
    IDC_OLD_IP = 1008,
    IDC_USE_DHCP = 1009,  // hidden
    IDC_PING = 1010,
    IDC_CLOSE = 1011,
    IDC_TITLE = 1012,
    IDC_OLD_IP_LABEL = 1013,
    IDC_NEW_IP_LABEL = 1014,
    IDC_SUBNET_MASK_LABEL = 1015,
    IDC_GATEWAY_LABEL = 1016,
    IDC_ADD_FILE = 1017,
    IDC_FIRMWARE_UPGRADE_LABEL = 1018,
    IDC_DNS = 1019,
    IDC_PACKAGE_PATH = 1020,
    IDC_UPGRADE = 1021,
    IDC_UPGRADE_STATUS = 1023,
    IDC_FIRMWARE_VERSION_LABEL = 1025,
    IDC_FIRMWARE_VERSION = 1026,
    IDC_FIRMWARE_GET = 1027,
    IDC_P2P_SETUP_LABEL = 1028,
    IDC_P2P_USER_ID = 1029,
    IDC_P2P_SAVE = 1030,
    IDC_P2P_USER_ID_LABEL = 1031,
    IDC_P2P_PASSWORD = 1032,
    IDC_P2P_PASSWORD_LABEL = 1033,
    IDC_P2P_SERVER = 1034,
    IDC_P2P_SERVER_LABEL = 1035,
    IDC_P2P_GET = 1036,
    // Beyond the template: the list's filter and the status line in the bottom band.
    IDC_FILTER = 1040,
    IDC_STATUS = 1041,
};

}  // namespace vorlisk::ui
