// SPDX-License-Identifier: MIT
#include "winapp/collation.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/parallel.h"

namespace vorlisk::winapp {
namespace {

int MapSortKey(const std::wstring& text, char* key, size_t room) {
    return ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, text.c_str(),
                           static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(key),
                           static_cast<int>(room), nullptr, nullptr, 0);
}

// Appends the key of `text` to `keys`: bytes that compare as the texts do in the user's order.
// Keys of device texts take a few bytes per character: made in one call into room for that,
// with a size query only for a longer one (the call costs Wine about half a microsecond).
void AppendSortKey(std::string& keys, const std::wstring& text) {
    const size_t start = keys.size();
    keys.resize(start + 16 + 8 * text.size());
    int size = MapSortKey(text, keys.data() + start, keys.size() - start);
    if (size <= 0) {
        size = MapSortKey(text, nullptr, 0);
        keys.resize(start + static_cast<size_t>(std::max(size, 0)));
        if (size > 0)
            size = MapSortKey(text, keys.data() + start, static_cast<size_t>(size));
    }
    keys.resize(start + static_cast<size_t>(std::max(size, 0)));
    // A key is a NUL-terminated byte string; the NUL belongs to no comparison.
    if (keys.size() > start && keys.back() == '\0')
        keys.pop_back();
}

// Every key in one buffer: no allocation per row.
class WindowsSortKeys : public ui::Collation::Keys {
  public:
    void Add(std::span<const std::wstring* const> texts) override {
        const size_t parts = ui::ParallelParts(texts.size());
        std::vector<std::string> made(parts);
        std::vector<std::vector<uint32_t>> ends(parts);
        ui::RunInParallel(parts, [&](size_t part) {
            const size_t last = ui::PartBegin(texts.size(), parts, part + 1);
            for (size_t i = ui::PartBegin(texts.size(), parts, part); i < last; ++i) {
                AppendSortKey(made[part], *texts[i]);
                ends[part].push_back(static_cast<uint32_t>(made[part].size()));
            }
        });
        for (size_t part = 0; part < parts; ++part) {
            const auto base = static_cast<uint32_t>(bytes_.size());
            bytes_ += made[part];
            for (uint32_t end : ends[part]) starts_.push_back(base + end);
        }
    }
    int Compare(size_t a, size_t b) const override { return Key(a).compare(Key(b)); }

  private:
    std::string_view Key(size_t n) const {
        return std::string_view(bytes_).substr(starts_[n], starts_[n + 1] - starts_[n]);
    }

    std::string bytes_;
    std::vector<uint32_t> starts_{0};  // key n is bytes_[starts_[n], starts_[n + 1])
};

}  // namespace

std::unique_ptr<ui::Collation::Keys> WindowsCollation::NewKeys() const {
    return std::make_unique<WindowsSortKeys>();
}

std::wstring WindowsCollation::Fold(std::wstring_view text) const {
    const int length = static_cast<int>(text.size());
    std::wstring folded(text.size(), L'\0');
    const int written = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), length,
                                        folded.data(), length, nullptr, nullptr, 0);
    if (written <= 0)
        return std::wstring(text);
    folded.resize(static_cast<size_t>(written));
    return folded;
}

}  // namespace vorlisk::winapp
