// SPDX-License-Identifier: MIT
#pragma once
// The device list's rows as a window shows them: arrival order, the order of the last sort
// (new rows take their place in it), the filter, and the cell, tool tip and copy texts. The
// rows of a search are read where the device table holds them; rows given by hand live here,
// and so do the Firmware column's cells, which queries fill after the search.
// Shown rows are the sorted rows the filter lets through; Index numbers the sorted order.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/interface_networks.h"
#include "core/listing/device_listing.h"
#include "ui/firmware_column.h"
#include "ui/texts.h"

namespace vorlisk::ui {

// Text order and case folding in the operator's language, as the front end's toolkit has them.
class Collation {
  public:
    // Sort keys, kept by the front end under 0, 1, 2 … in the order added: a key is made once
    // per text, and comparing two keys is cheap.
    class Keys {
      public:
        virtual ~Keys() = default;
        // Appends the keys of `texts` in their order (many at once, so a front end can
        // share the work out over threads; see ui/parallel.h).
        virtual void Add(std::span<const std::wstring* const> texts) = 0;
        // Below zero when key `a` sorts before key `b`, zero when they sort alike. Called
        // from several threads at once.
        virtual int Compare(size_t a, size_t b) const = 0;
    };

    virtual ~Collation() = default;
    virtual std::unique_ptr<Keys> NewKeys() const = 0;
    // The text as the filter compares it (case folded); called for texts beyond ASCII only.
    virtual std::wstring Fold(std::wstring_view text) const = 0;
};

// How a row of a list that refreshes itself is drawn (see FollowedRows).
enum class RowMark : uint8_t {
    kNone,
    kNew,           // highlighted: it answered for the first time
    kNotAnswering,  // dimmed: it stopped answering
};

class DeviceRows {
  public:
    // `collation` outlives the rows.
    explicit DeviceRows(const Collation& collation);
    ~DeviceRows();

    // Appends at the bottom of the sorted order; ShowAppended then shows those the filter
    // lets through at the bottom of the shown rows, and under a sort PlaceArrivals moves them
    // to their places (two steps, so a view is told of one insertion, then one reordering).
    // Each device outlives the rows or the next Clear (the table's rows are never moved).
    // Returns how many rows ShowAppended will add.
    size_t Append(std::span<const ListedDevice* const> devices);
    // A row that came from no reply (a test's, say); held here.
    size_t AppendGiven(ListedDevice device);
    void ShowAppended();
    // True when rows appended under a sort still wait at the bottom.
    bool ArrivalsWaiting() const { return placed_ < order_.size(); }
    // Merges the waiting rows into the sorted order: equal keys keep arrival order.
    void PlaceArrivals();
    void Clear();
    // Every row in arrival order, the filter ignored.
    std::span<const ListedDevice* const> Arrivals() const { return rows_; }
    // Points the rows (arrival order) at other devices with the same texts: a followed list's
    // copies of a search's rows.
    void Repoint(std::span<const ListedDevice* const> devices);
    // The rows' devices changed their texts in place: the filter and the sort apply anew.
    void TextsChanged();
    void SetMark(size_t arrival, RowMark mark);
    RowMark Mark(size_t row) const;  // by shown row

    // Sorts by `column` (the Index column: arrival order); equal keys in arrival order in both
    // directions. The sort holds for later arrivals.
    void Sort(int column, bool ascending);
    int SortColumn() const { return sort_column_; }
    bool SortAscending() const { return ascending_; }
    // Shows only rows where a column's text holds `text`, case folded; empty shows every row.
    void SetFilter(std::wstring_view text);
    bool Filtering() const { return filtering_; }

    size_t ListedCount() const { return rows_.size(); }
    size_t ShownCount() const { return shown_.size(); }
    // By shown row (0 … ShownCount()-1).
    const ListedDevice& Device(size_t row) const { return *rows_[shown_[row]]; }
    size_t Arrival(size_t row) const { return shown_[row]; }
    std::optional<size_t> ShownRowOf(size_t arrival) const;
    // The cell as the device sent it; Index as the sorted order numbers it.
    std::wstring CellText(size_t row, int column) const;
    // The cell for the screen: device texts neutralised (see NeutraliseForDisplay).
    std::wstring DisplayText(size_t row, int column) const;
    // The same, with the IP cell of a device that changes its address marked "changing to …".
    std::wstring DisplayText(const Catalogue& catalogue, size_t row, int column) const;
    // IP changes that went out, by MAC: the new address the list waits for (its own text, not
    // a device's). Clear ends them all.
    void SetChangingTo(const std::wstring& mac, std::wstring new_ip);
    void EndChange(const std::wstring& mac) { changing_.erase(mac); }
    const std::unordered_map<std::wstring, std::wstring>& Changing() const { return changing_; }
    // The new address of the row's device while it changes; empty for none.
    std::wstring ChangingTo(size_t row) const;
    bool HasConflict(size_t row) const { return Device(row).other_mac_count > 0; }
    // The machine's subnets per interface, taken at a search, for the mark below.
    void SetNetworks(InterfaceNetworks networks) { networks_ = std::move(networks); }
    // True when the row's address lies in no subnet of the interface its reply came through
    // (false when that interface is not known).
    bool OnAnotherNetwork(size_t row) const;
    // Plain text; empty for none.
    std::wstring ToolTip(const Catalogue& catalogue, size_t row) const;
    // The tool tip over one cell: the Firmware cell of a device that gave no version names
    // why; every other cell has the row's.
    std::wstring CellToolTip(const Catalogue& catalogue, size_t row, int column) const;

    // The Firmware column (kColumnFirmware), by MAC: a device keeps its cell through later
    // searches. Under a filter or a sort by that column rows may move (FirmwareMovesRows).
    void SetFirmware(const std::wstring& mac, FirmwareCell cell);
    bool FirmwareMovesRows() const;
    // True once any device gave a version: the column is shown from then on.
    bool FirmwareKnown() const { return versions_known_ > 0; }
    // The columns a window shows: the Firmware column only once a version is known.
    int ShownColumnCount() const;
    // Rows given by hand only: false for a search's row, the Index column or a row not shown.
    bool SetText(size_t row, int column, std::wstring text);
    bool SetTag(size_t row, uint32_t tag);

    // Every row in the sorted order, the filter ignored.
    std::vector<const ListedDevice*> InListOrder() const;
    // The header line and the rows (shown rows, in the order given), tab-separated; cells as
    // every listing writes them, escaped as in the CLI's table and defused as in the CSV.
    std::wstring CopyText(const Catalogue& catalogue, std::span<const size_t> rows) const;
    // Every row in the sorted order as CSV or JSON, as `vorlisk-cli search` lists them with a
    // `firmware` column (empty when unknown) after the interface's.
    void WriteList(ListingFormat format, const ListingSink& sink) const;

  private:
    struct ColumnKeys;

    void AddFolded(const ListedDevice& device);
    void RebuildFolded();
    bool TextMatches(size_t arrival) const;
    bool IndexMatches(size_t position) const;
    void ExtendKeys(int column);
    bool Before(size_t a, size_t b) const;   // arrivals, in the sort's order
    void Renumber();                         // position_ from order_
    void ShowSorted();                       // shown rows again from the sorted order
    ListedDevice* GivenRow(size_t arrival);  // nullptr for a search's row
    // A device's Firmware cell with its text as the filter compares it; nullptr for none.
    struct FirmwareEntry {
        FirmwareCell cell;
        std::string folded;
    };
    const FirmwareEntry* FirmwareOf(const ListedDevice& device) const;
    const std::wstring& FirmwareVersion(const ListedDevice& device) const;

    // The subnets of the interface a row's reply came through, as "10.0.0.0/24, …"; empty when
    // the row lies in one of them or the interface is not known.
    std::wstring OtherNetworkSubnets(const ListedDevice& device) const;

    const Collation& collation_;
    InterfaceNetworks networks_;
    std::vector<const ListedDevice*> rows_;  // arrival order
    std::deque<ListedDevice> given_;
    std::vector<uint32_t> order_;     // sorted position -> arrival
    std::vector<uint32_t> position_;  // arrival -> sorted position
    std::vector<uint32_t> shown_;     // shown row -> arrival
    std::vector<uint32_t> appended_;  // arrivals ShowAppended adds
    std::vector<int32_t> shown_at_;   // arrival -> shown row, -1 when filtered out
    std::vector<RowMark> marks_;      // by arrival
    size_t placed_ = 0;               // order_'s sorted front; the rest wait at the bottom
    int sort_column_ = -1;
    bool ascending_ = true;
    // The columns but Index, case folded, as UTF-8 cut by NULs: one search text per row.
    std::string folded_;
    std::vector<uint32_t> folded_start_;  // arrival -> offset; one more at the end
    std::string needle_;                  // the filter, folded, as UTF-8
    bool filtering_ = false;
    bool needle_is_number_ = false;                  // only digits: the Index column can hold it
    std::vector<bool> text_matches_;                 // arrival -> the needle is in its search text
    std::vector<std::unique_ptr<ColumnKeys>> keys_;  // per column, made at its first sort
    std::unordered_map<std::wstring, FirmwareEntry> firmware_;  // by MAC text
    size_t versions_known_ = 0;                                 // entries with a version
    std::unordered_map<std::wstring, std::wstring> changing_;   // MAC -> new IP text
};

// One cell of `column` copied alone (an IP address, a MAC): as every listing writes it,
// escaped as in the CLI's table.
std::wstring CopyCell(int column, std::wstring_view text);

// "IP conflict: N devices answer at A.B.C.D" and the MACs, or empty when there is none.
std::wstring ConflictText(const Catalogue& catalogue, const ListedDevice& device);

}  // namespace vorlisk::ui
