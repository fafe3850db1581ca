// SPDX-License-Identifier: MIT
#include "ui/translation_table.h"

#include <map>
#include <string>
#include <utility>

namespace vorlisk::ui {
namespace {

// Serves Simplified Chinese from a compiled-in array. TranslationTable hands out a lookup only for
// Chinese codes; its first call builds a map, and later calls share it. Keys are string views, so
// they compare by content, and a missing pair returns the English.
struct Translation {
    const char* context;
    const char* source;
    const char* text;
};

constexpr Translation kChinese[] = {
#include "translation_table_zh_CN.inc"
};

using Table = std::map<std::pair<std::string_view, std::string_view>, const char*>;

const Table& ChineseTable() {
    static const Table table = [] {
        Table built;
        for (const Translation& entry : kChinese) built[{entry.context, entry.source}] = entry.text;
        return built;
    }();
    return table;
}

// Simplified Chinese only: "zh_CN.UTF-8", "zh-CN", "zh"; not "zh_TW".
bool IsChinese(std::string_view language) {
    // Taking five characters cuts "zh_CN.UTF-8" to "zh_CN" and is valid for shorter codes too;
    // case must match.
    return language == "zh" || language.substr(0, 5) == "zh_CN" || language.substr(0, 5) == "zh-CN";
}

}  // namespace

Catalogue::Lookup TranslationTable(std::string_view language) {
    if (!IsChinese(language))
        return {};
    return [](const char* context, const char* english) {
        const Table& table = ChineseTable();
        const auto found = table.find({context, english});
        return std::string(found == table.end() ? english : found->second);
    };
}

}  // namespace vorlisk::ui
