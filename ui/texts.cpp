// SPDX-License-Identifier: MIT
#include "ui/texts.h"

#include <array>
#include <string>

#include "core/platform/text_codec.h"

namespace vorlisk::ui {
namespace {

constexpr std::array<TextSource, static_cast<size_t>(TextId::kCount)> kTexts = {{
#define VORLISK_TEXT(id, source) source,
#include "ui/text_list.h"
#undef VORLISK_TEXT
}};

}  // namespace

// Copies the entry, which is two pointers to string literals, so they stay valid for the life of
// the program. The context is part of the result because context and English together are the
// translation key: the same words under two contexts may be translated differently. Changing
// either one in the table makes a new key, for which the translation files need an entry.
TextSource SourceOf(TextId id) {
    // The id has to be one of the real texts, below kCount: operator[] makes no range check, and
    // kCount is one past the last entry. kTitle is 0 and gives the first entry, kCancel gives the
    // last.
    return kTexts[static_cast<size_t>(id)];
}

// The result is still a pattern when the source has placeholders: kDevicesListed gives "%1 devices
// listed" in the chosen language, and the caller passes it to Format with the count. Singular
// texts such as kOneDeviceListed are ids of their own, so the caller picks the form by the count;
// nothing here handles plurals.
std::wstring Catalogue::Text(TextId id) const {
    const TextSource source = SourceOf(id);
    // The source goes in as the literal's own bytes, and without a lookup those bytes are decoded
    // as UTF-8. Entries with an ellipsis or an arrow therefore need a UTF-8 execution character
    // set when this file is compiled.
    return Translate(source.context, source.english);
}

// Core texts have no TextId; the English wording itself is the key, under one fixed context. It
// has to match the translation source exactly, blanks and punctuation included, so a core text
// with a value already filled in finds a translation only if that filled form is listed.
std::wstring Catalogue::Core(std::string_view english) const {
    // A string_view need not end in a NUL, while the lookup takes C strings, so the text is copied
    // first. The temporary string lives until the full expression ends, which covers the call; a
    // lookup must not keep the pointer beyond it. The text is seen only up to its first NUL,
    // should it hold one.
    return Translate(kCoreTextContext, std::string(english).c_str());
}

// For callers that hold core texts as wide strings, such as the translator that Upgrade passes to
// UpgradeSummary. Both overloads share one path, so a text gets the same translation whichever
// form it comes in.
std::wstring Catalogue::Core(const std::wstring& english) const {
    // The UTF-8 string converts to a string_view and not to a wstring, so this picks the other
    // overload and does not call itself. The view points into a temporary that lives until the
    // call has returned.
    return Core(ToUtf8(english));
}

// The one place where the lookup is called and UTF-8 becomes wide text. Both arguments must be
// non-null, NUL-terminated strings: without a lookup, english is made into a std::string directly,
// and the Chinese table builds string views from both. The result owns its characters, so it
// outlives the arguments.
std::wstring Catalogue::Translate(const char* context, const char* english) const {
    // An empty std::function throws when called, hence the test: a default Catalogue, or one built
    // with the empty lookup that TranslationTable gives for "de", shows English. With a lookup,
    // falling back to English is the lookup's own task; its answer is shown as it is, even when it
    // is empty.
    return FromUtf8(lookup_ ? lookup_(context, english) : std::string(english));
}

}  // namespace vorlisk::ui
