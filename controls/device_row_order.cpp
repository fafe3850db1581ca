// SPDX-License-Identifier: MIT
#include "controls/device_row_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

#include "core/discovery/dotted_address.h"

namespace {

// Sorts `order` by `keys` (indexed by row), ties by row number, which is insertion order.
template <typename Key, typename Less>
void SortByKeys(std::vector<int>& order, const std::vector<Key>& keys, bool ascending, Less less) {
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (less(keys[a], keys[b]))
            return ascending;
        if (less(keys[b], keys[a]))
            return !ascending;
        return a < b;
    });
}

}  // namespace

uint32_t AddressTextToNumber(const QString& text) {
    return vorlisk::ParseDottedAddress(std::wstring_view(text.toStdWString()));
}

std::vector<int> SortedRowOrder(int row_count, const std::function<QString(int)>& cell_text,
                                bool address_column, bool ascending) {
    std::vector<int> order(static_cast<size_t>(row_count));
    std::iota(order.begin(), order.end(), 0);
    if (address_column) {
        std::vector<uint32_t> numbers;
        numbers.reserve(order.size());
        for (int row : order) numbers.push_back(AddressTextToNumber(cell_text(row)));
        SortByKeys(order, numbers, ascending, std::less<uint32_t>());
        return order;
    }
    // Keys once per row: a collator comparison per pair would cost a thousand times more.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(order.size());
    for (int row : order) keys.push_back(collator.sortKey(cell_text(row)));
    SortByKeys(order, keys, ascending, [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
        return a.compare(b) < 0;
    });
    return order;
}
