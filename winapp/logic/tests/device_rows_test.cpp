// SPDX-License-Identifier: MIT
#include "winapp/logic/device_rows.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "core/discovery/device_row.h"

namespace vorlisk::winapp {
namespace {

// Runs the row list through sorting, filtering and updating with a handful of made-up devices.
// Each test takes a fresh list of four, changes it, and reads a column back from the top, so an
// expected list of texts is also the expected order on screen. Cells that are not set here keep
// their defaults.
ListedDevice Device(int index, const wchar_t* name, const wchar_t* ip, const wchar_t* port) {
    ListedDevice device;
    device.row.texts[kColumnIndex] = std::to_wstring(index);
    device.row.texts[kColumnName] = name;
    device.row.texts[kColumnIp] = ip;
    device.row.texts[kColumnHttpPort] = port;
    return device;
}

DeviceRows Listed() {
    // Code point order, big-endian bytes: byte strings compare as the texts do.
    DeviceRows rows([](const std::wstring& text) {
        std::string key;
        // Each character gives four bytes, highest first: G becomes 00 00 00 47. Capitals
        // therefore sort before small letters, and a text that begins another sorts before it.
        for (wchar_t c : text)
            for (int shift = 24; shift >= 0; shift -= 8)
                key.push_back(static_cast<char>(static_cast<uint32_t>(c) >> shift & 0xFF));
        return key;
    });
    rows.Append(Device(1, L"Lobby", L"192.168.1.10", L"80"));
    rows.Append(Device(2, L"Gate", L"10.0.0.2", L"100"));
    rows.Append(Device(3, L"yard", L"192.168.1.9", L"8080"));
    rows.Append(Device(4, L"Hall", L"9.0.0.1", L"80"));
    return rows;
}

std::vector<std::wstring> Column(const DeviceRows& rows, int column) {
    std::vector<std::wstring> texts;
    for (size_t row = 0; row < rows.ShownCount(); ++row)
        texts.push_back(rows.CellText(row, column));
    return texts;
}

using Texts = std::vector<std::wstring>;

TEST(DeviceRows, AddressColumnSortsByNumber) {
    DeviceRows rows = Listed();
    ASSERT_TRUE(rows.ClickColumn(kColumnIp));
    EXPECT_EQ(Column(rows, kColumnIp),
              (Texts{L"9.0.0.1", L"10.0.0.2", L"192.168.1.9", L"192.168.1.10"}));
    // Index counts the places in the new order: the device that arrived fourth is now number 1.
    EXPECT_EQ(Column(rows, kColumnIndex), (Texts{L"1", L"2", L"3", L"4"}));
    ASSERT_TRUE(rows.ClickColumn(kColumnIp));
    EXPECT_FALSE(rows.SortAscending());
    EXPECT_EQ(Column(rows, kColumnIp),
              (Texts{L"192.168.1.10", L"192.168.1.9", L"10.0.0.2", L"9.0.0.1"}));
}

TEST(DeviceRows, OtherColumnsSortAsTextWithTiesInArrivalOrder) {
    DeviceRows rows = Listed();
    rows.ClickColumn(kColumnHttpPort);
    // Ports compare as text, so 100 comes before 80. Lobby and Hall share port 80 and stay in
    // arrival order.
    EXPECT_EQ(Column(rows, kColumnHttpPort), (Texts{L"100", L"80", L"80", L"8080"}));
    EXPECT_EQ(Column(rows, kColumnName), (Texts{L"Gate", L"Lobby", L"Hall", L"yard"}));
    rows.ClickColumn(kColumnName);
    EXPECT_TRUE(rows.SortAscending());
    EXPECT_EQ(rows.SortColumn(), kColumnName);
}

TEST(DeviceRows, IndexHeaderDoesNothing) {
    DeviceRows rows = Listed();
    rows.ClickColumn(kColumnIp);
    EXPECT_FALSE(rows.ClickColumn(kColumnIndex));
    // The refused click leaves the earlier sort in place.
    EXPECT_EQ(rows.SortColumn(), kColumnIp);
}

TEST(DeviceRows, FilterIgnoresCaseAndKeepsTheOrder) {
    DeviceRows rows = Listed();
    rows.ClickColumn(kColumnIp);
    rows.SetFilter(L"192.168");
    // Address order holds under the filter: yard ends in 9 and Lobby in 10.
    EXPECT_EQ(Column(rows, kColumnName), (Texts{L"yard", L"Lobby"}));
    rows.SetFilter(L"YARD");
    EXPECT_EQ(Column(rows, kColumnName), (Texts{L"yard"}));
    rows.Append(Device(5, L"Yardside", L"10.0.0.7", L"80"));
    EXPECT_EQ(Column(rows, kColumnName), (Texts{L"yard", L"Yardside"}));
    EXPECT_EQ(rows.ListedCount(), 5u);
    rows.SetFilter(L"");
    EXPECT_EQ(rows.ShownCount(), 5u);
}

TEST(DeviceRows, UpdateKeepsTheRenumberedIndex) {
    DeviceRows rows = Listed();
    rows.ClickColumn(kColumnIp);
    // The new record says Index 1, but this device stands fourth after the sort. Update takes the
    // arrival index 0, while the checks below read shown row 3.
    ListedDevice changed = Device(1, L"Lobby", L"192.168.1.10", L"80");
    changed.other_mac_count = 1;
    rows.Update(0, changed);
    EXPECT_EQ(rows.CellText(3, kColumnIndex), L"4");
    EXPECT_EQ(rows.Shown(3).other_mac_count, 1u);
}

}  // namespace
}  // namespace vorlisk::winapp
