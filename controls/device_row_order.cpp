// SPDX-License-Identifier: MIT
#include "controls/device_row_order.h"

#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <vector>

#include "ui/parallel.h"

namespace {

QString ToQString(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Keys once per text: a collator comparison per pair would cost a thousand times more.
class QtSortKeys : public vorlisk::ui::Collation::Keys {
  public:
    void Add(std::span<const std::wstring* const> texts) override {
        const size_t parts = vorlisk::ui::ParallelParts(texts.size());
        std::vector<std::vector<QCollatorSortKey>> made(parts);
        vorlisk::ui::RunInParallel(parts, [&](size_t part) {
            // A collator per thread: one collator is not safe to share.
            QCollator collator(locale_);
            collator.setCaseSensitivity(Qt::CaseSensitive);
            const size_t last = vorlisk::ui::PartBegin(texts.size(), parts, part + 1);
            for (size_t i = vorlisk::ui::PartBegin(texts.size(), parts, part); i < last; ++i)
                made[part].push_back(collator.sortKey(ToQString(*texts[i])));
        });
        for (auto& part : made) keys_.insert(keys_.end(), part.begin(), part.end());
    }
    int Compare(size_t a, size_t b) const override { return keys_[a].compare(keys_[b]); }

  private:
    const QLocale locale_;  // the default locale when the keys were first asked for
    std::vector<QCollatorSortKey> keys_;
};

}  // namespace

std::unique_ptr<vorlisk::ui::Collation::Keys> QtCollation::NewKeys() const {
    return std::make_unique<QtSortKeys>();
}

std::wstring QtCollation::Fold(std::wstring_view text) const {
    return ToQString(text).toCaseFolded().toStdWString();
}
