// SPDX-License-Identifier: MIT
#pragma once
// The window's vocabulary by caption-table index, in English or Chinese. Mirrors the Qt
// window's table (app/caption_table) until the shared window logic holds one catalogue.
#include <functional>
#include <string>

namespace vorlisk::winapp {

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
    kCaptionCount = 37
};

enum class Language { kEnglish, kChinese };

// "en", "zh_CN" as the settings store them; empty: `system_language` (a locale name like
// "zh-CN" or "en-US") decides.
Language ChooseLanguage(const std::wstring& setting, const std::wstring& system_language);

const std::wstring& Caption(CaptionIndex index, Language language = Language::kEnglish);

// The core's English operator texts in `language`; unknown ones stay English.
std::wstring TranslateCoreText(const std::wstring& english, Language language);
std::function<std::wstring(const std::wstring&)> CoreTextTranslation(Language language);

}  // namespace vorlisk::winapp
