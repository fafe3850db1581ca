// SPDX-License-Identifier: MIT
// The device rows: sort orders and their tie-break, arrivals under a sort, the filter, Index
// numbering, conflict and tool tip texts, the copy text; with a collation of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>

#include "core/discovery/dotted_address.h"
#include "core/webapi/query_result.h"
#include "ui/columns.h"
#include "ui/device_rows.h"
#include "ui/translation_table.h"

namespace vorlisk::ui {
namespace {

// Orders shorter texts first, then by code point: an order no toolkit has, so a test sees
// that the rows sort by the collation they were given. Folds ASCII and Latin-1 capitals.
class LengthFirstCollation : public Collation {
  public:
    class LengthFirstKeys : public Keys {
      public:
        explicit LengthFirstKeys(int& texts_keyed) : texts_keyed_(texts_keyed) {}
        void Add(std::span<const std::wstring* const> texts) override {
            for (const std::wstring* text : texts) keys_.push_back(*text);
            texts_keyed_ += static_cast<int>(texts.size());
        }
        int Compare(size_t a, size_t b) const override {
            const std::wstring& x = keys_[a];
            const std::wstring& y = keys_[b];
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            return x.compare(y);
        }

      private:
        int& texts_keyed_;
        std::vector<std::wstring> keys_;
    };

    std::unique_ptr<Keys> NewKeys() const override {
        ++key_sets_made;
        return std::make_unique<LengthFirstKeys>(texts_keyed);
    }
    std::wstring Fold(std::wstring_view text) const override {
        std::wstring folded(text);
        for (wchar_t& c : folded)
            if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                c = static_cast<wchar_t>(c + 0x20);
        return folded;
    }

    mutable int key_sets_made = 0;
    mutable int texts_keyed = 0;
};

struct Texts {
    std::wstring name;
    std::wstring ip;
    std::wstring port = L"80";
    std::wstring mac = L"00:00:00:00:00:01";
};

ListedDevice MakeDevice(const Texts& texts) {
    ListedDevice device;
    device.row.texts = {L"0",   L"IPCAMERA ", texts.name, texts.ip, texts.port,
                        L"554", texts.mac,    L"1",       L"0"};
    return device;
}

// Rows read from a store of the test's, as a search's rows are read from the device table.
struct RowsFixture {
    void Arrive(const std::vector<Texts>& batch) {
        std::vector<const ListedDevice*> devices;
        for (const Texts& texts : batch) {
            store.push_back(MakeDevice(texts));
            devices.push_back(&store.back());
        }
        rows.Append(devices);
        rows.ShowAppended();
        rows.PlaceArrivals();
    }
    std::vector<std::wstring> Column(int column) const {
        std::vector<std::wstring> texts;
        for (size_t row = 0; row < rows.ShownCount(); ++row)
            texts.push_back(rows.CellText(row, column));
        return texts;
    }
    std::vector<std::wstring> Ips() const { return Column(kColumnIp); }

    LengthFirstCollation collation;
    std::deque<ListedDevice> store;
    DeviceRows rows{collation};
};

std::vector<Texts> WithNames(const std::vector<std::wstring>& names) {
    std::vector<Texts> texts;
    for (size_t i = 0; i < names.size(); ++i)
        texts.push_back({names[i], L"10.0.0." + std::to_wstring(i + 1)});
    return texts;
}

std::vector<Texts> WithIps(const std::vector<std::wstring>& ips) {
    std::vector<Texts> texts;
    for (const std::wstring& ip : ips) texts.push_back({L"cam", ip});
    return texts;
}

struct SortCase {
    const char* what;
    int column;
    std::vector<Texts> devices;
    std::vector<std::wstring> ascending;  // IP texts from the top
    std::vector<std::wstring> descending;
};

void PrintTo(const SortCase& c, std::ostream* out) {
    *out << c.what;
}

class SortOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortOrder, BothDirectionsWithEqualKeysInArrivalOrder) {
    const SortCase& c = GetParam();
    RowsFixture fixture;
    fixture.Arrive(c.devices);
    fixture.rows.Sort(kColumnRtspPort, true);  // an order of its own first
    fixture.rows.Sort(c.column, true);
    EXPECT_EQ(fixture.Ips(), c.ascending);
    fixture.rows.Sort(c.column, false);
    EXPECT_EQ(fixture.Ips(), c.descending);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrder,
    ::testing::Values(SortCase{"by the collation",
                               kColumnName,
                               WithNames({L"bbb", L"a", L"cc"}),
                               {L"10.0.0.2", L"10.0.0.3", L"10.0.0.1"},
                               {L"10.0.0.1", L"10.0.0.3", L"10.0.0.2"}},
                      SortCase{"equal names",
                               kColumnName,
                               WithNames({L"x", L"yy", L"x", L"x"}),
                               {L"10.0.0.1", L"10.0.0.3", L"10.0.0.4", L"10.0.0.2"},
                               {L"10.0.0.2", L"10.0.0.1", L"10.0.0.3", L"10.0.0.4"}},
                      SortCase{"address by number",
                               kColumnIp,
                               WithIps({L"10.0.0.2", L"9.0.0.1", L"10.0.0.10"}),
                               {L"9.0.0.1", L"10.0.0.2", L"10.0.0.10"},
                               {L"10.0.0.10", L"10.0.0.2", L"9.0.0.1"}},
                      SortCase{"address piece above 255 by its low 8 bits",
                               kColumnIp,
                               WithIps({L"1.2.3.300", L"1.2.3.45", L"1.2.3.43"}),
                               {L"1.2.3.43", L"1.2.3.300", L"1.2.3.45"},
                               {L"1.2.3.45", L"1.2.3.300", L"1.2.3.43"}},
                      SortCase{"equal address numbers",
                               kColumnIp,
                               WithIps({L"1.2.3.300", L"1.2.3.1", L"1.2.3.44"}),
                               {L"1.2.3.1", L"1.2.3.300", L"1.2.3.44"},
                               {L"1.2.3.300", L"1.2.3.44", L"1.2.3.1"}},
                      SortCase{"the Index column: arrival order",
                               kColumnIndex,
                               WithIps({L"10.0.0.3", L"10.0.0.1", L"10.0.0.2"}),
                               {L"10.0.0.3", L"10.0.0.1", L"10.0.0.2"},
                               {L"10.0.0.3", L"10.0.0.1", L"10.0.0.2"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) {
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(DeviceRowsSort, ManyRowsSortAsFewDo) {
    // Long enough to be sorted in parts and merged.
    RowsFixture fixture;
    std::vector<Texts> devices;
    for (int n = 0; n < 40000; ++n)
        devices.push_back({L"n" + std::to_wstring(n * 7919 % 1000),
                           L"10.0." + std::to_wstring(n / 250) + L"." + std::to_wstring(n % 250)});
    fixture.Arrive(devices);
    for (bool ascending : {true, false}) {
        fixture.rows.Sort(kColumnName, ascending);
        for (size_t row = 1; row < fixture.rows.ShownCount(); ++row) {
            const std::wstring above = fixture.rows.CellText(row - 1, kColumnName);
            const std::wstring below = fixture.rows.CellText(row, kColumnName);
            const bool in_order = above.size() != below.size()
                                      ? (above.size() < below.size()) == ascending
                                      : above == below || (above < below) == ascending;
            ASSERT_TRUE(in_order) << row;
            if (above == below) {  // equal keys in arrival order
                ASSERT_LT(fixture.rows.Arrival(row - 1), fixture.rows.Arrival(row)) << row;
            }
        }
    }
}

struct ArrivalCase {
    const char* what;
    bool ascending;
    std::vector<std::wstring> first;
    std::vector<std::wstring> later;  // arrive after the sort, in one batch
    std::vector<std::wstring> shown;
};

void PrintTo(const ArrivalCase& c, std::ostream* out) {
    *out << c.what;
}

class ArrivalsUnderASort : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivalsUnderASort, TakeTheirPlaceAndIndexNumbersTheOrder) {
    const ArrivalCase& c = GetParam();
    RowsFixture fixture;
    fixture.Arrive(WithIps(c.first));
    fixture.rows.Sort(kColumnIp, c.ascending);
    fixture.Arrive(WithIps(c.later));
    EXPECT_EQ(fixture.Ips(), c.shown);
    std::vector<std::wstring> numbers;
    for (size_t row = 1; row <= c.shown.size(); ++row) numbers.push_back(std::to_wstring(row));
    EXPECT_EQ(fixture.Column(kColumnIndex), numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrivalsUnderASort,
    ::testing::Values(
        ArrivalCase{"ascending",
                    true,
                    {L"10.0.0.5", L"10.0.0.3"},
                    {L"10.0.0.9", L"10.0.0.1", L"10.0.0.4"},
                    {L"10.0.0.1", L"10.0.0.3", L"10.0.0.4", L"10.0.0.5", L"10.0.0.9"}},
        ArrivalCase{"descending",
                    false,
                    {L"10.0.0.5", L"10.0.0.3"},
                    {L"10.0.0.9", L"10.0.0.1", L"10.0.0.4"},
                    {L"10.0.0.9", L"10.0.0.5", L"10.0.0.4", L"10.0.0.3", L"10.0.0.1"}},
        // 1.2.3.300 and 1.2.3.44 are one number: the earlier arrival stays above.
        ArrivalCase{"equal key ascending",
                    true,
                    {L"1.2.3.300", L"1.2.3.1"},
                    {L"1.2.3.44"},
                    {L"1.2.3.1", L"1.2.3.300", L"1.2.3.44"}},
        ArrivalCase{"equal key descending",
                    false,
                    {L"1.2.3.300", L"1.2.3.1"},
                    {L"1.2.3.44"},
                    {L"1.2.3.300", L"1.2.3.44", L"1.2.3.1"}}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(DeviceRowsSort, AnArrivalWaitsAtTheBottomUntilPlaced) {
    RowsFixture fixture;
    fixture.Arrive(WithIps({L"10.0.0.5"}));
    fixture.rows.Sort(kColumnIp, true);
    ListedDevice late = MakeDevice({L"cam", L"10.0.0.1"});
    const ListedDevice* pointer = &late;
    EXPECT_EQ(fixture.rows.Append({&pointer, 1}), 1u);
    EXPECT_EQ(fixture.rows.ShownCount(), 1u);  // not shown before ShowAppended
    fixture.rows.ShowAppended();
    EXPECT_TRUE(fixture.rows.ArrivalsWaiting());
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.5", L"10.0.0.1"}));
    fixture.rows.PlaceArrivals();
    EXPECT_FALSE(fixture.rows.ArrivalsWaiting());
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.5"}));
    EXPECT_EQ(fixture.rows.ShownRowOf(1), std::optional<size_t>(0));
}

TEST(DeviceRowsSort, KeysAreMadeOncePerRowAndColumn) {
    RowsFixture fixture;
    fixture.Arrive(WithNames({L"b", L"a", L"c"}));
    fixture.rows.Sort(kColumnName, true);
    fixture.rows.Sort(kColumnIp, true);
    fixture.rows.Sort(kColumnName, false);
    EXPECT_EQ(fixture.collation.key_sets_made, 1);
    EXPECT_EQ(fixture.collation.texts_keyed, 3);
    fixture.Arrive(WithNames({L"d"}));  // under the sort: one key more
    EXPECT_EQ(fixture.collation.texts_keyed, 4);
    fixture.rows.Sort(kColumnName, true);
    EXPECT_EQ(fixture.collation.texts_keyed, 4);
    fixture.rows.Clear();  // a new search: keys are made again
    fixture.Arrive(WithNames({L"e"}));
    EXPECT_EQ(fixture.collation.key_sets_made, 2);
}

struct FilterCase {
    const char* what;
    std::wstring needle;
    std::vector<std::wstring> shown;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.what;
}

class Filter : public ::testing::TestWithParam<FilterCase> {};

const std::vector<Texts> kFilterRows = {
    {L"Lobby", L"10.0.0.2"},      {L"Gate", L"10.0.0.10"}, {L"lobby door", L"10.0.0.3"},
    {L"\u00C9cole", L"10.0.0.4"}, {L"ab", L"cd"},
};

TEST_P(Filter, ShowsTheRowsHoldingTheText) {
    const FilterCase& c = GetParam();
    RowsFixture fixture;
    fixture.Arrive(kFilterRows);
    fixture.rows.SetFilter(c.needle);
    EXPECT_EQ(fixture.Ips(), c.shown);
    EXPECT_EQ(fixture.rows.Filtering(), !c.needle.empty());
    EXPECT_EQ(fixture.rows.ListedCount(), kFilterRows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Filter,
    ::testing::Values(FilterCase{"any case", L"LOB", {L"10.0.0.2", L"10.0.0.3"}},
                      FilterCase{"another column", L"10.0.0.1", {L"10.0.0.10"}},
                      FilterCase{"folded beyond ASCII", L"\u00E9COLE", {L"10.0.0.4"}},
                      FilterCase{"no match across two cells", L"bc", {}},
                      FilterCase{"a NUL matches nothing", std::wstring(L"b\0c", 3), {}},
                      FilterCase{"empty shows every row",
                                 L"",
                                 {L"10.0.0.2", L"10.0.0.10", L"10.0.0.3", L"10.0.0.4", L"cd"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(DeviceRowsFilter, NarrowingWideningAndArrivals) {
    RowsFixture fixture;
    fixture.Arrive(kFilterRows);
    fixture.rows.SetFilter(L"lo");
    fixture.rows.SetFilter(L"lob");
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.2", L"10.0.0.3"}));
    fixture.rows.SetFilter(L"o");  // wider again
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.2", L"10.0.0.3", L"10.0.0.4"}));
    fixture.Arrive({{L"Back gate", L"10.0.0.6"}, {L"Door", L"10.0.0.7"}});
    EXPECT_EQ(fixture.Ips(),
              (std::vector<std::wstring>{L"10.0.0.2", L"10.0.0.3", L"10.0.0.4", L"10.0.0.7"}));
}

TEST(DeviceRowsFilter, SeesTheIndexOfTheSortedOrder) {
    RowsFixture fixture;
    fixture.Arrive(WithIps({L"10.0.0.9", L"10.0.0.6", L"10.0.0.7"}));
    fixture.rows.SetFilter(L"2");  // no text but Index 2 holds a 2
    EXPECT_EQ(fixture.Ips(), std::vector<std::wstring>{L"10.0.0.6"});
    fixture.rows.Sort(kColumnIp, true);
    EXPECT_EQ(fixture.Ips(), std::vector<std::wstring>{L"10.0.0.7"});
    fixture.Arrive(WithIps({L"10.0.0.1"}));  // moves 10.0.0.6 to Index 2
    EXPECT_EQ(fixture.Ips(), std::vector<std::wstring>{L"10.0.0.6"});
    EXPECT_EQ(fixture.Column(kColumnIndex), std::vector<std::wstring>{L"2"});
}

TEST(DeviceRowsFilter, KeepsTheSortedOrderAndIndexAsListed) {
    RowsFixture fixture;
    fixture.Arrive(WithIps({L"10.0.0.3", L"10.0.0.12", L"10.0.0.2", L"10.0.0.1"}));
    fixture.rows.Sort(kColumnIp, true);
    fixture.rows.SetFilter(L"0.0.1");
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.12"}));
    EXPECT_EQ(fixture.Column(kColumnIndex), (std::vector<std::wstring>{L"1", L"4"}));
    EXPECT_EQ(fixture.rows.ShownRowOf(0), std::nullopt);  // 10.0.0.3 is filtered out
    EXPECT_EQ(fixture.rows.InListOrder().size(), 4u);
    EXPECT_EQ(fixture.rows.InListOrder().front()->row.texts[kColumnIp], L"10.0.0.1");
}

TEST(DeviceRowsTexts, DisplayTextIsNeutralisedAndCellTextKept) {
    RowsFixture fixture;
    fixture.Arrive({{L"cam\u202Egpj.exe", L"10.0.0.1"}, {L"<b>bold</b>", L"10.0.0.2"}});
    EXPECT_EQ(fixture.rows.CellText(0, kColumnName), L"cam\u202Egpj.exe");
    EXPECT_EQ(fixture.rows.DisplayText(0, kColumnName),
              L"\u2068cam\u27E8U+202E\u27E9gpj.exe\u2069");
    EXPECT_EQ(fixture.rows.DisplayText(1, kColumnName), L"<b>bold</b>");
    EXPECT_EQ(fixture.rows.CellText(2, kColumnName), L"");  // no such row
}

struct ConflictCase {
    const char* what;
    size_t other_mac_count;
    std::vector<std::wstring> other_macs;
    uint32_t interface_address;
    std::wstring tip;
};

void PrintTo(const ConflictCase& c, std::ostream* out) {
    *out << c.what;
}

class ToolTip : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ToolTip, NamesTheConflictAndTheInterface) {
    const ConflictCase& c = GetParam();
    RowsFixture fixture;
    ListedDevice device = MakeDevice({L"cam", L"10.0.0.5"});
    device.row.texts[kColumnMac] = L"00:1A:2B:3C:4D:01";
    device.other_mac_count = c.other_mac_count;
    device.other_macs = c.other_macs;
    device.interface_address = c.interface_address;
    fixture.rows.AppendGiven(device);
    fixture.rows.ShowAppended();
    EXPECT_EQ(fixture.rows.ToolTip(Catalogue(), 0), c.tip);
    EXPECT_EQ(fixture.rows.HasConflict(0), c.other_mac_count > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolTip,
    ::testing::Values(
        ConflictCase{"none", 0, {}, 0, L""},
        ConflictCase{"interface only", 0, {}, 0x0A000001, L"Reply came through 10.0.0.1"},
        ConflictCase{"one other MAC",
                     1,
                     {L"00:1A:2B:3C:4D:02"},
                     0,
                     L"IP conflict: 2 devices answer at 10.0.0.5\n00:1A:2B:3C:4D:01\n"
                     L"00:1A:2B:3C:4D:02"},
        ConflictCase{"more than kept",
                     3,
                     {L"00:1A:2B:3C:4D:02"},
                     0x0A000001,
                     L"IP conflict: 4 devices answer at 10.0.0.5\n00:1A:2B:3C:4D:01\n"
                     L"00:1A:2B:3C:4D:02\n\u2026 and 2 more\nReply came through 10.0.0.1"}),
    [](const ::testing::TestParamInfo<ConflictCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct NetworkCase {
    const char* what;
    const wchar_t* ip;
    uint32_t interface_address;
    bool marked;
};

class OtherNetworkMark : public ::testing::TestWithParam<NetworkCase> {};

// An interface with a second address, as installers add one.
TEST_P(OtherNetworkMark, MarksARowInNoSubnetOfItsInterfaceAndNamesThem) {
    const NetworkCase& c = GetParam();
    RowsFixture fixture;
    fixture.rows.SetNetworks(InterfaceNetworks(
        {{0x0A000001, 0xFFFFFF00, 2}, {0x0A010001, 0xFFFF0000, 2}, {0xC0A80001, 0xFFFFFF00, 3}},
        {}));
    ListedDevice device = MakeDevice({L"cam", c.ip});
    device.interface_address = c.interface_address;
    fixture.rows.AppendGiven(device);
    fixture.rows.ShowAppended();
    EXPECT_EQ(fixture.rows.OnAnotherNetwork(0), c.marked);
    const std::wstring tip = fixture.rows.ToolTip(Catalogue(), 0);
    const std::wstring named = L"Not on the network of that interface (10.0.0.0/24, 10.1.0.0/16)";
    EXPECT_EQ(tip.find(named) != std::wstring::npos, c.marked) << tip;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherNetworkMark,
    ::testing::Values(NetworkCase{"first_subnet", L"10.0.0.5", 0x0A000001, false},
                      NetworkCase{"second_address_subnet", L"10.1.7.9", 0x0A000001, false},
                      NetworkCase{"another_network", L"192.168.1.64", 0x0A000001, true},
                      // In the subnet of another interface: still not on this one's.
                      NetworkCase{"another_interfaces_subnet", L"192.168.0.9", 0x0A000001, true},
                      NetworkCase{"interface_gone", L"192.168.1.64", 0x0A090001, false},
                      NetworkCase{"no_interface", L"192.168.1.64", 0, false},
                      NetworkCase{"no_address_text", L"camera", 0x0A000001, true}),
    [](const ::testing::TestParamInfo<NetworkCase>& info) { return std::string(info.param.what); });

TEST(DeviceRowsTexts, CopyGivesTheHeaderAndEscapedDefusedRowsInTheOrderAsked) {
    RowsFixture fixture;
    fixture.Arrive({{L"Tab\there", L"10.0.0.2"}, {L"Two\nlines", L"10.0.0.3"}, {L"=1+2", L"-1"}});
    const size_t rows[] = {1, 0, 2};
    EXPECT_EQ(fixture.rows.CopyText(Catalogue(), rows),
              L"Index\tModel\tDevice Name\tIP address\tHTTP Port\tRTSP Port\tMAC\tChannels\tFLAG\n"
              L"2\tIPCAMERA\tTwo\\x0Alines\t10.0.0.3\t80\t554\t00:00:00:00:00:01\t1\t0\n"
              L"1\tIPCAMERA\tTab\\x09here\t10.0.0.2\t80\t554\t00:00:00:00:00:01\t1\t0\n"
              // A formula is defused as in the CSV export; a plain number stays; the Model
              // goes without the blank that ends it, as in every listing.
              L"3\tIPCAMERA\t'=1+2\t-1\t80\t554\t00:00:00:00:00:01\t1\t0\n");
}

TEST(DeviceRowsGiven, OnlyRowsGivenByHandChange) {
    RowsFixture fixture;
    fixture.Arrive(WithIps({L"10.0.0.1"}));  // a search's row
    fixture.rows.AppendGiven(MakeDevice({L"given", L"10.0.0.2"}));
    fixture.rows.ShowAppended();
    EXPECT_FALSE(fixture.rows.SetText(0, kColumnName, L"renamed"));
    EXPECT_FALSE(fixture.rows.SetTag(0, 7));
    EXPECT_TRUE(fixture.rows.SetText(1, kColumnName, L"renamed"));
    EXPECT_FALSE(fixture.rows.SetText(1, kColumnIndex, L"9"));
    EXPECT_FALSE(fixture.rows.SetText(2, kColumnName, L"none"));
    EXPECT_TRUE(fixture.rows.SetTag(1, 7));
    EXPECT_EQ(fixture.rows.CellText(1, kColumnName), L"renamed");
    EXPECT_EQ(fixture.rows.Device(1).row.tag, 7u);
    fixture.rows.SetFilter(L"renamed");  // the search text follows the new text
    EXPECT_EQ(fixture.Ips(), std::vector<std::wstring>{L"10.0.0.2"});
}

// Three devices of their own MACs; the second and third give versions, the first does not.
struct FirmwareFixture : RowsFixture {
    FirmwareFixture() {
        Arrive({{L"a", L"10.0.0.1", L"80", L"00:00:00:00:00:0A"},
                {L"b", L"10.0.0.2", L"80", L"00:00:00:00:00:0B"},
                {L"c", L"10.0.0.3", L"80", L"00:00:00:00:00:0C"}});
    }
    void Answer() {
        rows.SetFirmware(L"00:00:00:00:00:0A", {L"", DescribeQueryStatus(QueryStatus::kTimedOut)});
        rows.SetFirmware(L"00:00:00:00:00:0C", {L"V1.2", ""});
        rows.SetFirmware(L"00:00:00:00:00:0B", {L"V1.10", ""});
    }
};

TEST(DeviceRowsFirmware, TheColumnFillsByMacAndShowsOnceAVersionIsKnown) {
    FirmwareFixture fixture;
    EXPECT_FALSE(fixture.rows.FirmwareKnown());
    EXPECT_EQ(fixture.rows.ShownColumnCount(), kColumnCount);
    fixture.rows.SetFirmware(L"00:00:00:00:00:0A",
                             {L"", DescribeQueryStatus(QueryStatus::kTimedOut)});
    EXPECT_FALSE(fixture.rows.FirmwareKnown());  // an outcome alone shows no column
    fixture.Answer();
    EXPECT_TRUE(fixture.rows.FirmwareKnown());
    EXPECT_EQ(fixture.rows.ShownColumnCount(), kListColumnCount);
    EXPECT_EQ(fixture.Column(kColumnFirmware), (std::vector<std::wstring>{L"", L"V1.10", L"V1.2"}));
    EXPECT_EQ(std::wstring(Catalogue().Text(kColumns[kColumnFirmware].header)), L"Firmware");
}

TEST(DeviceRowsFirmware, TheToolTipOfACellWithoutAVersionIsTheOutcomeTranslated) {
    FirmwareFixture fixture;
    fixture.Answer();
    const Catalogue english;
    const Catalogue chinese(TranslationTable("zh_CN"));
    const std::string timed_out = DescribeQueryStatus(QueryStatus::kTimedOut);
    EXPECT_EQ(fixture.rows.CellToolTip(english, 0, kColumnFirmware), english.Core(timed_out));
    EXPECT_EQ(fixture.rows.CellToolTip(chinese, 0, kColumnFirmware), chinese.Core(timed_out));
    EXPECT_NE(chinese.Core(timed_out), english.Core(timed_out));
    // A version, or another column: the row's own tip.
    EXPECT_EQ(fixture.rows.CellToolTip(english, 1, kColumnFirmware),
              fixture.rows.ToolTip(english, 1));
    EXPECT_EQ(fixture.rows.CellToolTip(english, 0, kColumnName), fixture.rows.ToolTip(english, 0));
    // A later answer replaces the outcome.
    fixture.rows.SetFirmware(L"00:00:00:00:00:0A", {L"V2.0", ""});
    EXPECT_EQ(fixture.rows.CellToolTip(english, 0, kColumnFirmware),
              fixture.rows.ToolTip(english, 0));
}

TEST(DeviceRowsFirmware, SortsAndFiltersAsATextColumnAndFollowsNewAnswers) {
    FirmwareFixture fixture;
    fixture.Answer();
    EXPECT_FALSE(fixture.rows.FirmwareMovesRows());
    fixture.rows.Sort(kColumnFirmware, true);  // by the collation: shorter texts first
    EXPECT_TRUE(fixture.rows.FirmwareMovesRows());
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.3", L"10.0.0.2"}));
    fixture.rows.SetFirmware(L"00:00:00:00:00:0A", {L"V9.9.9.9", ""});  // the sort holds
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.3", L"10.0.0.2", L"10.0.0.1"}));
    fixture.rows.Sort(kColumnIp, true);
    fixture.rows.SetFilter(L"v1.");
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.2", L"10.0.0.3"}));
    fixture.rows.SetFirmware(L"00:00:00:00:00:0A", {L"V1.0", ""});  // now it matches
    EXPECT_EQ(fixture.Ips(), (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.2", L"10.0.0.3"}));
}

TEST(DeviceRowsFirmware, AVersionOutlivesANewSearchOfTheSameDevice) {
    FirmwareFixture fixture;
    fixture.Answer();
    fixture.rows.Clear();
    fixture.Arrive({{L"c", L"10.0.0.7", L"80", L"00:00:00:00:00:0C"}});
    EXPECT_EQ(fixture.Column(kColumnFirmware), std::vector<std::wstring>{L"V1.2"});
}

TEST(DeviceRowsFirmware, CopyAndExportCarryTheColumn) {
    FirmwareFixture fixture;
    const size_t first[] = {0};
    EXPECT_EQ(fixture.rows.CopyText(Catalogue(), first).find(L"Firmware"), std::wstring::npos);
    fixture.Answer();
    const size_t rows[] = {2};
    EXPECT_EQ(fixture.rows.CopyText(Catalogue(), rows),
              L"Index\tModel\tDevice Name\tIP address\tHTTP Port\tRTSP Port\tMAC\tChannels\tFLAG\t"
              L"Firmware\n"
              L"3\tIPCAMERA\tc\t10.0.0.3\t80\t554\t00:00:00:00:00:0C\t1\t0\tV1.2\n");
    std::string csv;
    fixture.rows.WriteList(ListingFormat::kCsv, [&](std::string_view piece) { csv += piece; });
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "index,model,name,ip,http_port,rtsp_port,mac,channels,flag,tag,interface,"
              "on_interface_subnet,firmware");
    EXPECT_NE(csv.find(",V1.10\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",false,\n"), std::string::npos) << csv;  // no version: empty
    std::string json;
    fixture.rows.WriteList(ListingFormat::kJson, [&](std::string_view piece) { json += piece; });
    EXPECT_NE(json.find("\"on_interface_subnet\": false, \"firmware\": \"V1.2\", \"other_macs\""),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace vorlisk::ui
