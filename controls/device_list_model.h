// SPDX-License-Identifier: MIT
#pragma once
// The device list's rows for Qt's views: a table model over ui::DeviceRows. Cell strings are
// built when the view asks for them; arrivals come in one insertion per batch; a sort, a
// filter or arrivals that take their place under a sort are one layout change, through which
// persistent indexes (the selection, the current row) stay on their devices.
#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <span>

#include "controls/device_row_order.h"
#include "core/discovery/device_table.h"
#include "ui/device_rows.h"
#include "ui/texts.h"

class CDeviceListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Role {
        // The cell's text as the device sent it, not neutralised for display.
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
    // The Index mark of a row on another network than its interface's (a conflict's wins).
    void SetOtherNetworkMark(const QIcon& mark) { other_network_mark_ = mark; }
    // The tool tips' language; English until set. `catalogue` outlives the model.
    void SetCatalogue(const vorlisk::ui::Catalogue& catalogue) { catalogue_ = &catalogue; }

    // Rows that outlive the model or the next RemoveAll (a search's table rows).
    void AppendDevices(std::span<const vorlisk::ListedDevice* const> devices);
    // Returns the new row as shown, -1 when the filter hides it.
    int AppendGiven(vorlisk::ListedDevice device);
    // Rows (by arrival) with new conflict information.
    void UpdateDevices(std::span<const size_t> arrivals);
    // The Firmware cell of the device with `mac`: a layout change when rows may move.
    void SetFirmware(const std::wstring& mac, const vorlisk::ui::FirmwareCell& cell);
    void RemoveAll();
    void Sort(int column, bool ascending);
    void SetFilterText(const QString& text);

    const vorlisk::ui::DeviceRows& Rows() const { return rows_; }
    vorlisk::ui::DeviceRows& Rows() { return rows_; }
    // A cell of a row given by hand changed.
    void CellChanged(int row, int column);
    // Runs `change` inside one layout change, moving persistent indexes with their devices.
    void ChangeLayout(const std::function<void()>& change);

  private:
    // Inserts what `append` adds at the bottom, then places it under a sort.
    void Insert(const std::function<size_t()>& append);

    QtCollation collation_;
    vorlisk::ui::DeviceRows rows_{collation_};
    const vorlisk::ui::Catalogue* catalogue_;
    QStringList headers_;
    QIcon conflict_mark_;
    QIcon other_network_mark_;
};
