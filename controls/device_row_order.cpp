// SPDX-License-Identifier: MIT
#include "controls/device_row_order.h"

#include <QCollatorSortKey>
#include <QString>
#include <vector>

namespace {

QString ToQString(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Keys once per text: a collator comparison per pair would cost a thousand times more.
class QtSortKeys : public vorlisk::ui::Collation::Keys {
  public:
    QtSortKeys() { collator_.setCaseSensitivity(Qt::CaseSensitive); }
    void Add(std::wstring_view text) override {
        keys_.push_back(collator_.sortKey(ToQString(text)));
    }
    int Compare(size_t a, size_t b) const override { return keys_[a].compare(keys_[b]); }

  private:
    QCollator collator_;
    std::vector<QCollatorSortKey> keys_;
};

}  // namespace

std::unique_ptr<vorlisk::ui::Collation::Keys> QtCollation::NewKeys() const {
    return std::make_unique<QtSortKeys>();
}

std::wstring QtCollation::Fold(std::wstring_view text) const {
    return ToQString(text).toCaseFolded().toStdWString();
}
