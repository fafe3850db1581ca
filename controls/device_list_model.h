// SPDX-License-Identifier: MIT
#pragma once
// The device list's rows: the core's listed devices kept in arrival order and shown in the
// order of the last sort. Cell strings are built when the view asks for them.
#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <vector>

#include "core/discovery/device_table.h"

class CDeviceListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Role {
        // The cell's text as the device sent it, not neutralised for display: what the filter
        // and the sort read.
        kRawTextRole = Qt::UserRole,
    };

    explicit CDeviceListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void SetHeaders(const QStringList& headers);
    // Drawn in the Index cell of a row whose address other devices answer at too.
    void SetConflictMark(const QIcon& mark) { conflict_mark_ = mark; }

    // Appends at the end in one insertion, never re-sorted; Index texts are kept as given.
    void AppendDevices(std::vector<vorlisk::ListedDevice> devices);
    // The device that arrived `arrival`-th has new conflict information.
    void UpdateDevice(int arrival, const vorlisk::ListedDevice& device);
    void RemoveAll();
    // Reorders the rows by `column`; with `renumber` the Index column then reads 1, 2, 3 … from
    // the top (in the same layout change, so the filter sees the new numbers).
    void SortByColumn(int column, bool ascending, bool renumber);

    // Rows in the shown order.
    const vorlisk::ListedDevice& Device(int row) const;
    QString CellText(int row, int column) const;
    bool SetCellText(int row, int column, const QString& text);
    bool SetRowTag(int row, uint32_t tag);

  private:
    vorlisk::ListedDevice& DeviceAt(int row);
    QString ToolTip(const vorlisk::ListedDevice& device) const;

    std::vector<vorlisk::ListedDevice> devices_;  // arrival order
    std::vector<int> order_;                      // shown row -> arrival
    std::vector<int> shown_row_;                  // arrival -> shown row
    QStringList headers_;
    QIcon conflict_mark_;
};

// "IP conflict: N devices answer at A.B.C.D" and the MACs, or empty when there is none.
QString ConflictText(const vorlisk::ListedDevice& device);
