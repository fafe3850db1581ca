// SPDX-License-Identifier: MIT
#pragma once
// What the device list shows of its rows: those where any column's raw text (the model's
// kRawTextRole) contains the filter text, case-insensitively, in the model's order.
#include <QSortFilterProxyModel>

class CDeviceFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    explicit CDeviceFilterProxy(QAbstractItemModel* model, QObject* parent = nullptr);

    void SetFilterText(const QString& text);

  protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

  private:
    QString filter_text_;
};
