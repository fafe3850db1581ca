#pragma once
// The device list: rows of owned cell texts with a 32-bit tag each, sorted by a header click
// (IP-number order for the address column, text order elsewhere) and renumbered afterwards.
#include <QHash>
#include <QStringList>
#include <QTableWidget>
#include <cstdint>

class CSortHeaderCtrl;

class CSortListCtrl : public QTableWidget {
    Q_OBJECT

  public:
    static constexpr int kIndexColumn = 0;
    static constexpr int kAddressColumn = 3;

    explicit CSortListCtrl(QWidget* parent = nullptr);

    // Sets the number of texts per row, then applies the widths saved under `list_id` in the
    // profile at `profile_path` when their count matches.
    void InitColumns(int count, const QString& profile_path, int list_id);
    // Appends at the end, never re-sorted; missing texts are empty. Returns the new row.
    int AppendRow(const QStringList& texts);
    bool SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;
    bool SetRowTag(int row, uint32_t tag);
    uint32_t GetRowTag(int row) const;
    bool ContainsText(int column, const QString& text) const;
    bool RemoveAllRows();
    void SortByColumn(int column, bool ascending);
    // A click on a column header: sorts (toggling on the same column) and renumbers.
    void OnColumnClick(int column);

    CSortHeaderCtrl* Header() const { return header; }
    int SortColumn() const { return sortColumn; }
    bool SortAscending() const { return sortAscending; }

  protected:
    // Home and End go to the first and last row, as in a list of devices.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    // How often each text occurs in the address column: every reply of a search asks whether
    // its address is listed, and a scan of a thousand rows per reply stalls the window.
    void CountAddress(const QString& text, int change);

    CSortHeaderCtrl* header;
    QHash<QString, int> addressCounts;
    int rowTextCount = 0;  // texts every row keeps
    int sortColumn = -1;
    bool sortAscending = true;
};

// The dotted text as a host-order number, each piece cut to its low 8 bits.
uint32_t AddressTextToNumber(const QString& text);
