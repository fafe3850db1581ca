#include "controls/device_filter_proxy.h"

#include "controls/device_list_model.h"

CDeviceFilterProxy::CDeviceFilterProxy(CDeviceListModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
    // The model keeps the order; this proxy only leaves rows out.
    setDynamicSortFilter(false);
    setSourceModel(model);
}

void CDeviceFilterProxy::SetFilterText(const QString& text) {
    if (text == filter_text_)
        return;
    filter_text_ = text;
    invalidate();
}

bool CDeviceFilterProxy::filterAcceptsRow(int source_row, const QModelIndex&) const {
    if (filter_text_.isEmpty())
        return true;
    for (int column = 0; column < model_->columnCount(); ++column)
        if (model_->CellText(source_row, column).contains(filter_text_, Qt::CaseInsensitive))
            return true;
    return false;
}
