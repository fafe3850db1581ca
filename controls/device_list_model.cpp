// SPDX-License-Identifier: MIT
#include "controls/device_list_model.h"

#include <QColor>
#include <QTextDocument>

#include "ui/columns.h"

namespace {

// A row that answered for the first time: a light background that dark text reads well on.
const QColor kNewRowBackground(255, 244, 176);
// A row that stopped answering.
const QColor kNotAnsweringText(128, 128, 128);

// Built on first use and kept until the program ends, so a model can hold its address without
// owning it.
const vorlisk::ui::Catalogue& EnglishCatalogue() {
    static const vorlisk::ui::Catalogue catalogue;
    return catalogue;
}

QString ToQString(const std::wstring& text) {
    return QString::fromStdWString(text);
}

}  // namespace

CDeviceListModel::CDeviceListModel(QObject* parent)
    : QAbstractTableModel(parent), catalogue_(&EnglishCatalogue()) {}

// A table's cells have no children, so a valid parent has no rows. The count covers the shown
// rows, not those a filter hides.
int CDeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.ShownCount());
}

int CDeviceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : vorlisk::ui::kListColumnCount;
}

QVariant CDeviceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const auto row = static_cast<size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(rows_.DisplayText(*catalogue_, row, index.column()));
        case Qt::ToolTipRole: {
            const QString tip = ToQString(rows_.CellToolTip(*catalogue_, row, index.column()));
            // Tool tips take markup; a device's text must stay text.
            return tip.isEmpty() ? tip : Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal);
        }
        case Qt::DecorationRole:
            if (index.column() != vorlisk::kColumnIndex)
                return {};
            if (rows_.HasConflict(row))
                return conflict_mark_;
            if (rows_.OnAnotherNetwork(row))
                return other_network_mark_;
            return {};
        case Qt::BackgroundRole:
            if (rows_.Mark(row) == vorlisk::ui::RowMark::kNew)
                return kNewRowBackground;
            return {};
        case Qt::ForegroundRole:
            if (rows_.Mark(row) == vorlisk::ui::RowMark::kNotAnswering)
                return kNotAnsweringText;
            return {};
        case kRawTextRole:
            return ToQString(rows_.CellText(row, index.column()));
        default:
            return {};
    }
}

QVariant CDeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The header list may be shorter than the column count, or empty before SetHeaders; such
    // columns get Qt's default header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CDeviceListModel::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CDeviceListModel::Insert(const std::function<size_t()>& append) {
    // Taken before the append, as the new rows go below those shown now. With 10 rows shown and 3
    // added, the insertion announced is rows 10 to 12.
    const int first = rowCount();
    // Appending and showing are separate steps because Qt must hear of the insertion before the
    // row count grows. A count of 0 skips it, since the last row would come before the first.
    if (const size_t count = append()) {
        // At the bottom first, so it is one insertion; then to their places under a sort.
        beginInsertRows({}, first, first + static_cast<int>(count) - 1);
        rows_.ShowAppended();
        endInsertRows();
    }
    // Placing the arrivals moves rows that views already know, so it needs a layout change of its
    // own after the insertion has ended.
    if (rows_.ArrivalsWaiting())
        ChangeLayout([this] { rows_.PlaceArrivals(); });
}

void CDeviceListModel::AppendDevices(std::span<const vorlisk::ListedDevice* const> devices) {
    if (devices.empty())
        return;
    Insert([&] { return rows_.Append(devices); });
}

int CDeviceListModel::AppendGiven(vorlisk::ListedDevice device) {
    // Arrival numbers count from 0, so the number of devices listed before the append is the new
    // one's number. Its row is looked up afterwards because a sort may have moved it from the
    // bottom.
    const size_t arrival = rows_.ListedCount();
    Insert([&] { return rows_.AppendGiven(std::move(device)); });
    const auto row = rows_.ShownRowOf(arrival);
    return row ? static_cast<int>(*row) : -1;
}

void CDeviceListModel::UpdateDevices(std::span<const size_t> arrivals) {
    // Devices hidden by the filter have no row and are skipped.
    for (size_t arrival : arrivals)
        if (const auto row = rows_.ShownRowOf(arrival))
            emit dataChanged(index(static_cast<int>(*row), 0),
                             index(static_cast<int>(*row), columnCount() - 1));
}

void CDeviceListModel::SetFirmware(const std::wstring& mac, const vorlisk::ui::FirmwareCell& cell) {
    // Asked before the cell changes, since views must be told of a layout change before any row
    // moves. Otherwise the rows stay put and a data signal is enough.
    if (rows_.FirmwareMovesRows())
        return ChangeLayout([&] { rows_.SetFirmware(mac, cell); });
    rows_.SetFirmware(mac, cell);
    const int column = vorlisk::ui::kColumnFirmware;
    // The signal covers the whole column, as the row of this address is not looked up here. An
    // empty list has no last row to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void CDeviceListModel::RemoveAll() {
    // A reset drops all persistent indexes, so selections do not survive it. The rows are cleared
    // between the two signals, while views expect the model to be in flux.
    beginResetModel();
    rows_.Clear();
    endResetModel();
}

void CDeviceListModel::Sort(int column, bool ascending) {
    ChangeLayout([&] { rows_.Sort(column, ascending); });
}

void CDeviceListModel::SetFilterText(const QString& text) {
    ChangeLayout([&] { rows_.SetFilter(text.toStdWString()); });
}

void CDeviceListModel::CellChanged(int row, int column) {
    emit dataChanged(index(row, column), index(row, column));
}

// Row numbers change but arrival numbers stay with their devices, so they carry each persistent
// index across. If the device with arrival 7 moves from row 2 to row 5, its index moves there too
// and keeps its column.
void CDeviceListModel::ChangeLayout(const std::function<void()>& change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the first signal, because listeners may create persistent indexes in answer to
    // it.
    const QModelIndexList before = persistentIndexList();
    std::vector<size_t> arrivals;
    arrivals.reserve(static_cast<size_t>(before.size()));
    // The arrivals have to be noted before the change runs; afterwards the old row numbers would
    // point at other devices.
    for (const QModelIndex& index : before)
        arrivals.push_back(rows_.Arrival(static_cast<size_t>(index.row())));
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto row = rows_.ShownRowOf(arrivals[static_cast<size_t>(i)]);
        // A device the filter now hides gets an invalid index, which drops it from the selection.
        after << (row ? index(static_cast<int>(*row), before[i].column()) : QModelIndex());
    }
    // Has to precede the closing signal, on which views look up their indexes again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
