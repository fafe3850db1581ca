// SPDX-License-Identifier: MIT
#include "winapp/logic/captions.h"

#include <array>
#include <map>

namespace vorlisk::winapp {
namespace {

// The order must follow CaptionIndex, which is used as the subscript: too few texts would still
// compile and leave empty captions at the end. Each text is also the key to its Chinese
// translation, so changing even a trailing space, as in "Start load upgrade file ", loses that
// translation until the catalogue has the same key.
const std::array<std::wstring, kCaptionCount> kEnglish = {
    L"Camrova",
    L"Index",
    L"Model",
    L"Device Name",
    L"IP address",
    L"HTTP Port",
    L"RTSP Port",
    L"MAC",
    L"This IP address is available!",
    L"Warnning!! This IP address is  existed!",
    L"IP address and gate way are not in the same network segment! are you sure modify?",
    L"Invalid IP address",
    L"Channels",
    L"FLAG",
    L"Search",
    L"Old IP",
    L"New IP",
    L"Subnet Mask",
    L"GateWay",
    L"Ping",
    L"Modify IP",
    L"Start load upgrade file ",
    L"The upgrade file upload successful, equipment upgrading ... ...",
    L"Network anomaly,the upgrade file transfer failed \uFF01",
    L"The upgrade file transfer failed \uFF01 ",
    L"Firmware Upgrade",
    L"Add File",
    L"Upgrade",
    L"Firmware Version",
    L"Setup",
    L"P2P Setup",
    L"User ID",
    L"Password",
    L"Server URL",
    L"Get",
    L"P2P save ok",
    L"P2P save fail",
};

// English source → Chinese, generated from the Qt window's translation file.
const std::map<std::wstring, std::wstring>& ChineseCatalogue() {
    // Filled on the first call. The included file stands inside the braces, so it may hold only
    // key and value pairs; of two equal keys the first one counts.
    static const std::map<std::wstring, std::wstring> catalogue = {
#include "winapp_zh_CN_captions.inc"
    };
    return catalogue;
}

const std::map<std::wstring, std::wstring>& ChineseCoreTexts() {
    static const std::map<std::wstring, std::wstring> catalogue = {
#include "winapp_zh_CN_core_texts.inc"
    };
    return catalogue;
}

// Starts from a copy of the English table, so a caption with a missing or empty translation stays
// English.
std::array<std::wstring, kCaptionCount> Translated() {
    std::array<std::wstring, kCaptionCount> texts = kEnglish;
    for (std::wstring& text : texts) {
        const auto found = ChineseCatalogue().find(text);
        if (found != ChineseCatalogue().end() && !found->second.empty())
            text = found->second;
    }
    return texts;
}

}  // namespace

// The setting must match exactly: "zh-CN" with a hyphen is no known setting and leaves the choice
// to the system language.
Language ChooseLanguage(const std::wstring& setting, const std::wstring& system_language) {
    if (setting == L"zh_CN")
        return Language::kChinese;
    if (setting == L"en")
        return Language::kEnglish;
    // Tests the prefix only, so "zh-TW" gives Chinese too, and an empty or other locale name gives
    // English.
    return system_language.rfind(L"zh", 0) == 0 ? Language::kChinese : Language::kEnglish;
}

// The index is not checked, and kCaptionCount itself lies past the end.
const std::wstring& Caption(CaptionIndex index, Language language) {
    static const std::array<std::wstring, kCaptionCount> chinese = Translated();
    return (language == Language::kChinese ? chinese : kEnglish)[index];
}

// Looks up the whole text, so a sentence with a host or a number already put in matches only if
// the catalogue has it in that form.
std::wstring TranslateCoreText(const std::wstring& english, Language language) {
    if (language != Language::kChinese)
        return english;
    const auto found = ChineseCoreTexts().find(english);
    return found == ChineseCoreTexts().end() || found->second.empty() ? english : found->second;
}

// The language is captured by value: the function can outlive this call, but does not follow a
// later change of language.
std::function<std::wstring(const std::wstring&)> CoreTextTranslation(Language language) {
    return [language](const std::wstring& english) { return TranslateCoreText(english, language); };
}

}  // namespace vorlisk::winapp
