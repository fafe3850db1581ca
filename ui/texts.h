// SPDX-License-Identifier: MIT
#pragma once
// Every text the window shows, written once: its English source and the translation context
// the Qt tools file it under. A catalogue gives them in the operator's language through a
// lookup the front end chooses (Qt's translators, or the table built from the same .ts file).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlisk::ui {

enum class TextId {
    // The caption table, in its order.
    kTitle,
    kIndex,
    kModel,
    kDeviceName,
    kIpAddress,
    kHttpPort,
    kRtspPort,
    kMac,
    kIpAvailable,
    kIpExisted,
    kSegmentWarning,
    kInvalidIp,
    kChannels,
    kFlag,
    kSearch,
    kOldIp,
    kNewIp,
    kSubnetMask,
    kGateWay,
    kPing,
    kModifyIp,
    kUpgradeStart,
    kUpgradeUploaded,
    kUpgradeNetworkFailed,
    kUpgradeFailed,
    kFirmwareUpgrade,
    kAddFile,
    kUpgrade,
    kFirmwareVersion,
    kSetup,
    kP2pSetup,
    kUserId,
    kPassword,
    kServerUrl,
    kGet,
    kP2pSaveOk,
    kP2pSaveFail,
    // The window's own texts.
    kSettingsMenu,
    kSearchingStatus,
    kOneDeviceListed,
    kDevicesListed,
    kShown,
    kOneConflict,
    kConflicts,
    kLeftOut,
    kListFull,
    kSendingIpChange,
    kIpChangeSent,
    kIpChangeNoInterface,
    kExportTitle,
    kOneRowCopied,
    kRowsCopied,
    kListNotSaved,
    kListSaveFailed,
    kListSaved,
    kNotPinged,
    kMenuCopy,
    kMenuCopyIp,
    kMenuCopyMac,
    kMenuOpenWeb,
    kMenuFirmware,
    kMenuPing,
    kMenuExport,
    kChecking,
    kPingOutcome,
    kInvalidIpBecause,
    kPackageFilter,
    kUpgradeDevices,
    kAndMore,
    kPackagePathUnusable,
    kUpgradeTook,
    kUpgradeCancelled,
    kNoWebPage,
    kWebPageNotOpened,
    kValueRead,
    kValueNotRead,
    kValueCut,
    kReadingFirmware,
    kReadingP2p,
    kNotSaved,
    kSavingP2p,
    kReadingP2pServer,
    kP2pSettings,
    kSettingsNotSaved,
    kAllDevicesProgress,
    kConflictTip,
    kConflictMore,
    kReplyCameThrough,
    kOtherNetworkTip,
    kFilterPlaceholder,
    kMenuMoveToNetwork,
    kMenuAssign,
    kLookingForFreeAddress,
    kMoveProposed,
    kMoveNoFreeAddress,
    kMoveUnknownInterface,
    kMoveNotChecked,
    kAssignNoneSelected,
    kAssignTitle,
    kAssignStart,
    kAssignStep,
    kAssignDns,
    kAssignDefaultHint,
    kCheckingPlannedAddresses,
    kAssignOutsideSubnet,
    kAssignRefused,
    kAssignNotChecked,
    kAssignNothingToSend,
    kAssignSummary,
    kPassedListed,
    kPassedOwn,
    kPassedTaken,
    kPassedRefused,
    kLeftOutNoAddress,
    kPreviewNote,
    kSendingNewAddresses,
    kAssignSent,
    kFirmwareColumn,
    kMenuFirmwareVersions,
    kReadingFirmwareVersions,
    kFirmwareVersionsRead,
    kFirmwareVersionsCancelled,
    kMenuAsTheyCome,
    kAsTheyComeTitle,
    kAsTheyComeFactoryIp,
    kAsTheyComeHint,
    kAsTheyComeWaiting,
    kAsTheyComeSeveral,
    kAsTheyComeStillThere,
    kAsTheyComeSending,
    kAsTheyComeConfirmed,
    kAsTheyComeNotConfirmed,
    kAsTheyComeEnded,
    kAsTheyComeNoFactoryIp,
    kAsTheyComeNoInterface,
    kAssignStepRange,
    kMenuAutoRefresh,
    kNotAnswering,
    // The settings dialog.
    kSettingsTitle,
    kEncodingAutomatic,
    kEncodingTip,
    kLanguageSystem,
    kLanguageTip,
    kHttpUser,
    kHttpPassword,
    kDefaultP2pServer,
    kDeviceTextEncoding,
    kLanguage,
    kUnknownEncoding,
    kUploadsAtOnce,
    kFirmwareQueriesAtOnce,
    kNumberOutOfRange,
    // The buttons of the Windows window's own forms (Qt translates its own).
    kOk,
    kCancel,
    kMenuSendToClient,
    kSentToClient,
    kNoClientWindow,
    kNothingToSend,
    kReadingClientTitle,
    kOneSentToClient,
    // An upload's device line, in the progress dialog.
    kProgressAsSent,
    kUploadFinishing,
    kChangingTo,
    kUseNewAddress,
    // A query the operator cancelled: what it left undone.
    kReadCancelled,
    kPingCancelled,
    kP2pSaveCancelled,
    kP2pSaveMayHaveTaken,
    kCount
};

// A text as the sources hold it: UTF-8, with %1 … %9 where values go.
struct TextSource {
    const char* context;
    const char* english;
};

TextSource SourceOf(TextId id);

// Read by lupdate as an alias of QT_TRANSLATE_NOOP: names a text for the translation tools and
// does nothing at run time.
#define VK_TEXT(context, english) \
    ::vorlisk::ui::TextSource {   \
        context, english          \
    }

// The context under which the core's English outcome texts are translated.
inline constexpr char kCoreTextContext[] = "CoreText";
// Every core text the window can show, for the translation tools and for the check that none
// is missing.
const std::vector<const char*>& CoreTexts();

class Catalogue {
  public:
    // UTF-8 in and out; returns the translation, or the English text when there is none.
    using Lookup = std::function<std::string(const char* context, const char* english)>;

    explicit Catalogue(Lookup lookup = {}) : lookup_(std::move(lookup)) {}

    std::wstring Text(TextId id) const;
    // A core outcome text (English, UTF-8) in the operator's language.
    std::wstring Core(std::string_view english) const;
    std::wstring Core(const std::wstring& english) const;

  private:
    std::wstring Translate(const char* context, const char* english) const;

    Lookup lookup_;
};

}  // namespace vorlisk::ui
