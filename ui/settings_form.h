// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog of both windows: its fields in their order with their captions, the
// choices of the encoding and language fields, and what OK refuses. Each window draws the
// fields with its own controls.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/texts.h"
#include "ui/web_settings.h"

namespace vorlisk::ui {

enum class SettingsField {
    kUser,
    kPassword,
    kServer,
    kEncoding,
    kLanguage,
    kUploadsAtOnce,
    kFirmwareConnections,
};

struct SettingsFieldRow {
    SettingsField field;
    TextId caption;
};

// In the order the dialog shows them; the "Auto refresh" check box follows.
inline constexpr std::array<SettingsFieldRow, 7> kSettingsFields = {{
    {SettingsField::kUser, TextId::kHttpUser},
    {SettingsField::kPassword, TextId::kHttpPassword},
    {SettingsField::kServer, TextId::kDefaultP2pServer},
    {SettingsField::kEncoding, TextId::kDeviceTextEncoding},
    {SettingsField::kLanguage, TextId::kLanguage},
    {SettingsField::kUploadsAtOnce, TextId::kUploadsAtOnce},
    {SettingsField::kFirmwareConnections, TextId::kFirmwareQueriesAtOnce},
}};

// An entry of a choice field: what it shows and the setting it stands for.
struct SettingsChoice {
    std::wstring shown;
    std::wstring value;
};

// "Automatic (default)", the usual character sets, then this system's when it is not among
// them. The field also takes a name typed into it.
std::vector<SettingsChoice> EncodingChoices(const Catalogue& texts);
// The entry a saved encoding selects (names compared without regard to case); nullopt: none,
// and the field shows the name itself.
std::optional<size_t> EncodingEntry(std::span<const SettingsChoice> choices,
                                    const std::string& encoding);
// The encoding the field holds: the value of the entry it shows, else the name typed, trimmed.
std::string ChosenEncoding(std::span<const SettingsChoice> choices, const std::wstring& shown);
// "System" in the operator's language, then English and 中文, each named in itself so that it
// can be found whatever the window shows.
std::vector<SettingsChoice> LanguageChoices(const Catalogue& texts);

// The largest number a number field takes; it takes 1 at least.
size_t MostOf(SettingsField number_field);

// What OK refuses in the values entered, as the message to show; nullopt when the dialog may
// close. A number field that holds no number reads as 0.
std::optional<std::wstring> SettingsRefusal(const Catalogue& texts, const WebSettings& entered);

}  // namespace vorlisk::ui
