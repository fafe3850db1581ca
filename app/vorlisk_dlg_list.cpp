// SPDX-License-Identifier: MIT
// The device list's own commands: the row menu, Copy and Export.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/message_box.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "controls/qt_profile_store.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/listing/device_listing.h"
#include "ui/device_rows.h"
#include "ui/text_format.h"

using vorlisk::ui::TextId;

namespace {

std::optional<vorlisk::ListingFormat> ExportFormat(const QString& name) {
    return vorlisk::ParseListingFormat(name.toLower().toStdString());
}

// The save dialog; the chosen type's suffix is added when the name has none.
QString ChooseExportFile(QWidget* parent, const QString& folder) {
    const QString csv = QStringLiteral("CSV (*.csv)");
    const QString json = QStringLiteral("JSON (*.json)");
    QString chosen_filter = csv;
    // Qt writes the type picked by the operator into chosen_filter, and returns an empty path on
    // Cancel.
    QString path = QFileDialog::getSaveFileName(
        parent, Tr(TextId::kExportTitle), QDir(folder).filePath(QStringLiteral("devices.csv")),
        csv + ";;" + json, &chosen_filter);
    // With JSON chosen, "devices" becomes "devices.json", but "devices.csv" keeps its name. Any
    // suffix counts, so "list.old" is left alone too.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += chosen_filter == json ? QStringLiteral(".json") : QStringLiteral(".csv");
    return path;
}

}  // namespace

void CVorliskDlg::OnCopy() {
    router_->CopySelectedRows();
}

void CVorliskDlg::OnExport() {
    CQtProfileStore profile(environment_.profile_path);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        QString::fromStdWString(vorlisk::ui::ExportFolder(profile, documents.toStdWString()));
    // A chooser set in the environment replaces the dialog; the remembered folder then plays no
    // part in the choice.
    const QString path = environment_.choose_export_file ? environment_.choose_export_file(this)
                                                         : ChooseExportFile(this, folder);
    if (path.isEmpty())
        return;
    // Only a json suffix, in upper or lower case, gives JSON: "list.JSON" does, while "list.txt"
    // is written as CSV.
    const bool json = QFileInfo(path).suffix().compare("json", Qt::CaseInsensitive) == 0;
    // The folder is remembered only after a successful save, so a failed one does not change where
    // the next dialog opens.
    if (ExportList(path, json ? QStringLiteral("json") : QStringLiteral("csv"))) {
        vorlisk::ui::RememberExportFolder(profile, QFileInfo(path).absolutePath().toStdWString());
        profile.Flush();
    }
}

bool CVorliskDlg::ExportList(const QString& path, const QString& format) {
    const auto listing_format = ExportFormat(format);
    if (!listing_format || *listing_format == vorlisk::ListingFormat::kTable)
        return false;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    device_list_->Rows().WriteList(*listing_format, [&](std::string_view piece) {
        written = written && file.write(piece.data(), static_cast<qint64>(piece.size())) ==
                                 static_cast<qint64>(piece.size());
    });
    written = written && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        SetStatus(Tr(TextId::kListNotSaved).arg(reason));
        ShowMessage(this, Tr(TextId::kListSaveFailed).arg(path, reason), QMessageBox::Warning);
        return false;
    }
    SetStatus(Tr(TextId::kListSaved).arg(device_list_->ListedCount()).arg(path));
    return true;
}

void CVorliskDlg::OnDeviceListMenu(const QPoint& position) {
    QMenu menu(this);
    // A click below the last row gives row -1, and the menu is then built from the entries for no
    // row.
    FillDeviceListMenu(menu, device_list_->indexAt(position).row());
    // The position is relative to the viewport, not to the whole list widget, so the viewport has
    // to translate it.
    menu.exec(device_list_->viewport()->mapToGlobal(position));
}

void CVorliskDlg::FillDeviceListMenu(QMenu& menu, int row) {
    for (const vorlisk::ui::RowMenuEntry& entry : vorlisk::ui::RowMenuEntries(row >= 0)) {
        if (!entry.caption) {
            menu.addSeparator();
            continue;
        }
        // The action and the row are captured by value, because entry is gone by the time the
        // operator picks an item.
        QAction* item =
            menu.addAction(Tr(*entry.caption), this,
                           [this, row, action = entry.action] { OnRowMenu(action, row); });
        if (entry.checkable) {
            item->setCheckable(true);
            item->setChecked(AutoRefreshOn());
        }
    }
}

void CVorliskDlg::OnRowMenu(vorlisk::ui::RowAction action, int row) {
    if (environment_.take_row_action)
        return environment_.take_row_action(action, row);
    router_->Run(action, row >= 0 ? std::optional<size_t>(row) : std::nullopt);
}
