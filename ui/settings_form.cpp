// SPDX-License-Identifier: MIT
#include "ui/settings_form.h"

#include <algorithm>
#include <cwctype>

#include "core/platform/text_codec.h"
#include "core/webapi/http_request.h"
#include "core/webapi/query_result.h"
#include "ui/text_format.h"

namespace vorlisk::ui {
namespace {

// Supplies the choices of the settings form and turns what was entered into values or a refusal.
// EncodingChoices builds the list that EncodingEntry searches by value and ChosenEncoding by shown
// text. SettingsRefusal then checks the entered settings as a whole and gives the message to show,
// or nullopt when they can be taken.
constexpr const char* kNamedEncodings[] = {"UTF-8", "GB18030", "GBK", "BIG5", "ISO-8859-1"};

// Ignores case, so a saved "gbk" finds the entry "GBK"; names of different length never match.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) {
        return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
    });
}

// The message for a number outside 1 to MostOf(field), both ends allowed.
std::optional<std::wstring> OutOfRange(const Catalogue& texts, SettingsField field, size_t number) {
    const size_t most = MostOf(field);
    if (number >= 1 && number <= most)
        return std::nullopt;
    // Dereferenced without a check: `field` must have a row in kSettingsFields.
    const auto row = std::ranges::find(kSettingsFields, field, &SettingsFieldRow::field);
    return Format(texts.Text(TextId::kNumberOutOfRange),
                  {texts.Text(row->caption), Number(static_cast<long long>(most))});
}

}  // namespace

std::vector<SettingsChoice> EncodingChoices(const Catalogue& texts) {
    std::vector<SettingsChoice> choices{
        {texts.Text(TextId::kEncodingAutomatic), FromUtf8(kAutomaticEncoding)}};
    for (const char* name : kNamedEncodings) choices.push_back({FromUtf8(name), FromUtf8(name)});
    const std::wstring locale = FromUtf8(LocaleCharset());
    // The locale's own charset is added only when no entry has it, so a UTF-8 locale does not list
    // UTF-8 twice.
    if (!EncodingEntry(choices, ToUtf8(locale)))
        choices.push_back({locale, locale});
    return choices;
}

std::optional<size_t> EncodingEntry(std::span<const SettingsChoice> choices,
                                    const std::string& encoding) {
    const std::wstring name = FromUtf8(encoding);
    for (size_t i = 0; i < choices.size(); ++i)
        if (SameName(choices[i].value, name))
            return i;
    return std::nullopt;
}

// The text may be picked or typed. A shown caption gives its entry's value, so the translated
// automatic caption is not taken for a charset name; other text is returned trimmed, for
// SettingsRefusal to judge.
std::string ChosenEncoding(std::span<const SettingsChoice> choices, const std::wstring& shown) {
    const std::wstring text = Trimmed(shown);
    for (const SettingsChoice& choice : choices)
        if (choice.shown == text)
            return ToUtf8(choice.value);
    return ToUtf8(text);
}

std::vector<SettingsChoice> LanguageChoices(const Catalogue& texts) {
    // The two languages are named in themselves, whatever catalogue is in use, so a reader can
    // find their own.
    return {{texts.Text(TextId::kLanguageSystem), L""},
            {L"English", L"en"},
            {L"\u4E2D\u6587", L"zh_CN"}};
}

size_t MostOf(SettingsField number_field) {
    // Every field but kUploadsAtOnce gets the connections limit, so pass only number fields.
    return number_field == SettingsField::kUploadsAtOnce ? kMaxUploadsAtOnce
                                                         : kMaxFirmwareConnections;
}

std::optional<std::wstring> SettingsRefusal(const Catalogue& texts, const WebSettings& entered) {
    if (!HttpUserIsSendable(ToUtf8(entered.user)))
        return texts.Core(kHttpUserRefusal);
    if (!IsKnownEncoding(entered.device_encoding))
        return Format(texts.Text(TextId::kUnknownEncoding), {FromUtf8(entered.device_encoding)});
    if (auto refusal = OutOfRange(texts, SettingsField::kUploadsAtOnce, entered.uploads_at_once))
        return refusal;
    return OutOfRange(texts, SettingsField::kFirmwareConnections, entered.firmware_connections);
}

}  // namespace vorlisk::ui
