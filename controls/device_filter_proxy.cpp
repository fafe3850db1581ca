// SPDX-License-Identifier: MIT
#include "controls/device_filter_proxy.h"

#include "controls/device_list_model.h"

CDeviceFilterProxy::CDeviceFilterProxy(QAbstractItemModel* model, QObject* parent)
    : QSortFilterProxyModel(parent) {
    // The model keeps the order; this proxy only leaves rows out.
    setDynamicSortFilter(false);
    setSourceModel(model);
}

void CDeviceFilterProxy::SetFilterText(const QString& text) {
    if (text == filter_text_)
        return;
    filter_text_ = text;
    // One layout change: after a keystroke that hides thousands of scattered rows, that costs
    // far less than removing them range by range.
    invalidate();
}

bool CDeviceFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    if (filter_text_.isEmpty())
        return true;
    const QAbstractItemModel* rows = sourceModel();
    for (int column = 0; column < rows->columnCount(source_parent); ++column) {
        const QString text = rows->index(source_row, column, source_parent)
                                 .data(CDeviceListModel::kRawTextRole)
                                 .toString();
        if (text.contains(filter_text_, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
