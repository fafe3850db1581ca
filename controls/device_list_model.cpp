// SPDX-License-Identifier: MIT
#include "controls/device_list_model.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <algorithm>

#include "controls/device_row_order.h"
#include "core/discovery/dotted_address.h"
#include "core/listing/safe_text.h"

namespace {

QString ToQString(const std::wstring& text) {
    return QString::fromStdWString(text);
}

bool IsPrintableAscii(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
}

// Device texts: no bidirectional or invisible character may act on the reader. Printable
// ASCII has none, and isolating it would only slow the painting down.
QString DisplayText(const std::wstring& text) {
    return ToQString(IsPrintableAscii(text) ? text : vorlisk::NeutraliseForDisplay(text));
}

bool HasConflict(const vorlisk::ListedDevice& device) {
    return device.other_mac_count > 0;
}

}  // namespace

QString ConflictText(const vorlisk::ListedDevice& device) {
    if (!HasConflict(device))
        return {};
    QString text = CDeviceListModel::tr("IP conflict: %1 devices answer at %2")
                       .arg(device.other_mac_count + 1)
                       .arg(DisplayText(device.row.texts[vorlisk::kColumnIp]));
    text += '\n' + ToQString(device.row.texts[vorlisk::kColumnMac]);
    for (const std::wstring& mac : device.other_macs) text += '\n' + ToQString(mac);
    if (device.other_mac_count > device.other_macs.size())
        text += CDeviceListModel::tr("\n… and %1 more")
                    .arg(device.other_mac_count - device.other_macs.size());
    return text;
}

CDeviceListModel::CDeviceListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CDeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int CDeviceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : vorlisk::kColumnCount;
}

QVariant CDeviceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const vorlisk::ListedDevice& device = Device(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return DisplayText(device.row.texts[index.column()]);
        case Qt::ToolTipRole:
            return ToolTip(device);
        case Qt::DecorationRole:
            if (index.column() == vorlisk::kColumnIndex && HasConflict(device))
                return conflict_mark_;
            return {};
        case kRawTextRole:
            return ToQString(device.row.texts[index.column()]);
        default:
            return {};
    }
}

QString CDeviceListModel::ToolTip(const vorlisk::ListedDevice& device) const {
    QString text = ConflictText(device);
    if (device.interface_address != 0) {
        if (!text.isEmpty())
            text += '\n';
        text += tr("Reply came through %1")
                    .arg(QString::fromStdString(
                        vorlisk::FormatDottedAddress(device.interface_address)));
    }
    // Tool tips take markup; a device's text must stay text.
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QVariant CDeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CDeviceListModel::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CDeviceListModel::AppendDevices(std::vector<vorlisk::ListedDevice> devices) {
    if (devices.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(devices.size()) - 1);
    for (auto& device : devices) {
        const int arrival = static_cast<int>(devices_.size());
        devices_.push_back(std::move(device));
        shown_row_.push_back(static_cast<int>(order_.size()));
        order_.push_back(arrival);
    }
    endInsertRows();
}

void CDeviceListModel::UpdateDevice(int arrival, const vorlisk::ListedDevice& device) {
    if (arrival < 0 || arrival >= static_cast<int>(devices_.size()))
        return;
    devices_[arrival] = device;
    const int row = shown_row_[arrival];
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CDeviceListModel::RemoveAll() {
    beginResetModel();
    devices_.clear();
    order_.clear();
    shown_row_.clear();
    endResetModel();
}

void CDeviceListModel::SortByColumn(int column, bool ascending, bool renumber) {
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> arrivals_before;
    for (const QModelIndex& index : before) arrivals_before.push_back(order_[index.row()]);

    const std::vector<int> sorted = SortedRowOrder(
        static_cast<int>(devices_.size()),
        [&](int arrival) {
            return data(index(shown_row_[arrival], column), kRawTextRole).toString();
        },
        column == vorlisk::kColumnIp, ascending);
    order_ = sorted;
    for (size_t row = 0; row < order_.size(); ++row) {
        shown_row_[order_[row]] = static_cast<int>(row);
        if (renumber)
            devices_[order_[row]].row.texts[vorlisk::kColumnIndex] = std::to_wstring(row + 1);
    }

    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(shown_row_[arrivals_before[static_cast<size_t>(i)]], before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

const vorlisk::ListedDevice& CDeviceListModel::Device(int row) const {
    return devices_[order_[row]];
}

vorlisk::ListedDevice& CDeviceListModel::DeviceAt(int row) {
    return devices_[order_[row]];
}

QString CDeviceListModel::CellText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return ToQString(Device(row).row.texts[column]);
}

bool CDeviceListModel::SetCellText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    DeviceAt(row).row.texts[column] = text.toStdWString();
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

bool CDeviceListModel::SetRowTag(int row, uint32_t tag) {
    if (row < 0 || row >= rowCount())
        return false;
    DeviceAt(row).row.tag = tag;
    return true;
}
