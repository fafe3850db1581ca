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
#define VORLISK_TEXT(id, source) id,
#include "ui/text_list.h"
#undef VORLISK_TEXT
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
