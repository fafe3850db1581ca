// SPDX-License-Identifier: MIT
#pragma once
// The window's vocabulary: title, column names, captions and operator messages, in English
// or in the translation of the locale.
#include <QString>

// Numbers the captions so that callers can ask for a text by name while the implementation keeps
// the texts in an array of the same order. Caption() accepts these values and returns the
// translated text, or an empty string when the value is outside the array.
enum CaptionIndex {
    kCaptionTitle = 0,
    kCaptionIndex = 1,
    kCaptionModel,
    kCaptionDeviceName,
    kCaptionIpAddress,
    kCaptionHttpPort,
    kCaptionRtspPort,
    kCaptionMac,
    kCaptionIpAvailable = 8,
    kCaptionIpExisted = 9,
    kCaptionSegmentWarning = 10,
    kCaptionInvalidIp = 11,
    kCaptionChannels = 12,
    kCaptionFlag = 13,
    kCaptionSearch = 14,
    kCaptionOldIp,
    kCaptionNewIp,
    kCaptionSubnetMask,
    kCaptionGateWay,
    kCaptionPing,
    kCaptionModifyIp = 20,
    kCaptionUpgradeStart = 21,
    kCaptionUpgradeUploaded = 22,
    kCaptionUpgradeNetworkFailed = 23,
    kCaptionUpgradeFailed = 24,
    kCaptionFirmwareUpgrade = 25,
    kCaptionAddFile,
    kCaptionUpgrade,
    kCaptionFirmwareVersion,
    kCaptionSetup,
    kCaptionP2pSetup = 30,
    kCaptionUserId,
    kCaptionPassword,
    kCaptionServerUrl,
    kCaptionGet = 34,
    kCaptionP2pSaveOk = 35,
    kCaptionP2pSaveFail = 36,
    // Sizes the text array and bounds the lookup, so it must stay one above the last caption, now
    // 36 + 1.
    kCaptionCount = 37
};

QString Caption(CaptionIndex index);
