// SPDX-License-Identifier: MIT
// The device list: sort orders, arrows, renumbering, row tags and the saved column widths.
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "controls/device_list_model.h"
#include "controls/qt_profile_store.h"
#include "controls/sort_header_ctrl.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "ui/column_width_codec.h"

namespace {

// Drives a CSortListCtrl through header clicks, filters and appended rows, and compares the rows
// as they are then shown. Each test builds a fresh ListFixture, fills it with Add and reads a
// whole column back with Column, so row order, numbering and tags can be checked together. The
// width tests go by way of a profile file in a temporary directory, which the fixture loads while
// it is constructed. Only the default locale outlives a test, so the test that changes it has to
// set it back.
constexpr int kColumns = 9;
// Names the entry under ListCtrls that holds the widths. WriteProfile spells the same number out
// in its text, so the two must change together.
constexpr int kListId = 1000;
using Arrow = CSortHeaderCtrl::Arrow;

// The number serves as the row tag, which lets a test work out from a row's address which tag it
// should carry. The temporary wide string lives until the call has returned, so the view into it
// stays valid.
uint32_t AddressTextToNumber(const QString& text) {
    return vorlisk::ParseDottedAddress(std::wstring_view(text.toStdWString()));
}

// The nine columns of the device's texts, as the window sets them up (the Firmware column
// after them keeps its own width).
struct ListFixture {
    // Each column starts with a different width, 50 for column 0 up to 58 for column 8, so a test
    // can tell untouched defaults from loaded widths. With an empty path no profile is read.
    explicit ListFixture(const QString& profile = {}) {
        QStringList headers;
        std::vector<int> widths;
        for (int column = 0; column < kColumns; ++column) {
            headers << QStringLiteral("C%1").arg(column);
            widths.push_back(50 + column);
        }
        list.SetHeaders(headers, widths);
        // Loading comes after SetHeaders has given the defaults, so a value that is turned down
        // leaves those in place.
        if (!profile.isEmpty())
            list.InitColumns(CQtProfileStore(profile), kListId);
    }
    // Tags the row at the index AppendRow returns, because under an active sort a new row need not
    // land at the end. All rows share one hardware address, name and RTSP port, so they differ
    // only in Index, address and HTTP port.
    int Add(const QString& ip, const QString& http_port = QStringLiteral("80")) {
        const int row = list.AppendRow({QString::number(list.rowCount() + 1), "IPCAMERA ", "cam",
                                        ip, http_port, "554", "00:00:00:00:00:00", "1", "0"});
        list.SetRowTag(row, AddressTextToNumber(ip));
        return row;
    }
    // Reads the rows as shown, with the current sort and filter applied; filtered-out rows are
    // missing from the result.
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row) texts << list.CellText(row, column);
        return texts;
    }
    CSortListCtrl list;
};

// Builds the stored form by hand, independently of EncodeColumnWidths: four bytes for each number,
// lowest byte first. 60 becomes 3C 00 00 00 and -1 becomes FF FF FF FF. The callers put the column
// count in front of the widths.
QByteArray WidthValue(const std::vector<int>& numbers) {
    QByteArray value;
    for (int number : numbers)
        for (int i = 0; i < 4; ++i) value.append(static_cast<char>(number >> (8 * i) & 0xFF));
    return value;
}

// The profile's letter-pair form of `value`.
QString Letters(const QByteArray& value) {
    const std::u16string letters = EncodeProfileLetters(
        std::string_view(value.constData(), static_cast<size_t>(value.size())));
    return QString::fromStdU16String(letters);
}

// A profile file holding `value` under ListCtrls/1000.
QString WriteProfile(const QTemporaryDir& dir, const QString& value) {
    const QString path = dir.filePath("vorlisk.conf");
    // The file is closed when this object goes out of scope on return, so the text is written out
    // before a fixture opens the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("[ListCtrls]\n1000=%1\n").arg(value).toLatin1());
    return path;
}

}  // namespace

class SortListTest : public QObject {
    Q_OBJECT

  private slots:
    void AddressColumnSortsByNumber_data() {
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("first octet")
            << QStringList{"10.0.0.2", "9.0.0.1"} << QStringList{"9.0.0.1", "10.0.0.2"};
        QTest::newRow("last octet") << QStringList{"192.168.1.10", "192.168.1.9"}
                                    << QStringList{"192.168.1.9", "192.168.1.10"};
        // 300 & 0xFF is 44, so this address belongs between .43 and .45.
        QTest::newRow("piece above 255 by its low 8 bits")
            << QStringList{"1.2.3.300", "1.2.3.45", "1.2.3.43"}
            << QStringList{"1.2.3.43", "1.2.3.300", "1.2.3.45"};
    }
    void AddressColumnSortsByNumber() {
        QFETCH(QStringList, ips);
        QFETCH(QStringList, ascending);
        ListFixture fixture;
        for (const QString& ip : ips) fixture.Add(ip);
        fixture.list.OnColumnClick(CSortListCtrl::kAddressColumn);
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn), ascending);
        fixture.list.OnColumnClick(CSortListCtrl::kAddressColumn);
        // Reversing gives the right expectation only because no two addresses in a data row have
        // the same number; equal keys would keep their order.
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn), ascending);
    }

    void TextColumnsSortInTheLocalesOrder() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ListFixture fixture;
        const char16_t* names[] = {u"beta", u"Alpha", u"alpha", u"Beta", u"\u00E9cole", u"zulu"};
        for (int i = 0; i < 6; ++i) {
            const int row = fixture.Add(QStringLiteral("10.0.0.%1").arg(i + 1));
            // Add gives every row the same name, so the name is replaced afterwards.
            fixture.list.SetCellText(row, 2, QString::fromUtf16(names[i]));
        }
        fixture.list.OnColumnClick(2);
        // Set back before the comparison: a failing QCOMPARE returns from the function at once and
        // would leave US English as the default for later tests.
        QLocale::setDefault(QLocale::c());
        // Not code-point order, where every capital comes before "a" and "é" after "z".
        QCOMPARE(fixture.Column(2), (QStringList{"alpha", "Alpha", "beta", "Beta",
                                                 QString::fromUtf16(u"\u00E9cole"), "zulu"}));
    }

    void EqualKeysKeepInsertionOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // Rows .3, .2 and .4 share port 80 and were added in that order. They keep it in both
        // directions; descending only moves the row with port 81 to the front and does not mirror
        // the ties.
        QTest::newRow("same port text")
            << 4 << QStringList{"10.0.0.3", "10.0.0.1", "10.0.0.2", "10.0.0.4"}
            << QStringList{"80", "81", "80", "80"}
            << QStringList{"10.0.0.3", "10.0.0.2", "10.0.0.4", "10.0.0.1"}
            << QStringList{"10.0.0.1", "10.0.0.3", "10.0.0.2", "10.0.0.4"};
        // 300 & 0xFF is 44, so the first and last addresses are equal keys although their texts
        // differ, and .300 stays ahead of .44 both ways.
        QTest::newRow("same address number")
            << 3 << QStringList{"1.2.3.300", "1.2.3.1", "1.2.3.44"} << QStringList{"80", "80", "80"}
            << QStringList{"1.2.3.1", "1.2.3.300", "1.2.3.44"}
            << QStringList{"1.2.3.300", "1.2.3.44", "1.2.3.1"};
    }
    void EqualKeysKeepInsertionOrder() {
        QFETCH(int, column);
        QFETCH(QStringList, ips);
        QFETCH(QStringList, ports);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        ListFixture fixture;
        for (qsizetype i = 0; i < ips.size(); ++i) fixture.Add(ips[i], ports[i]);
        fixture.list.OnColumnClick(vorlisk::kColumnRtspPort);  // an order of its own first
        fixture.list.OnColumnClick(column);
        // The address column is compared even when the sort is on the port, because the address
        // tells rows with equal ports apart.
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn), ascending);
        fixture.list.OnColumnClick(column);
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn), descending);
    }

    void FilterSeesTheNewIndexAfterASort() {
        ListFixture fixture;
        for (const char* ip : {"10.0.0.9", "10.0.0.6", "10.0.0.7"}) fixture.Add(ip);
        fixture.list.SetFilterText("2");  // no text but Index 2 holds a 2
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn), QStringList{"10.0.0.6"});
        fixture.list.OnColumnClick(CSortListCtrl::kAddressColumn);
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn), QStringList{"10.0.0.7"});
        QCOMPARE(fixture.Column(CSortListCtrl::kIndexColumn), QStringList{"2"});
    }

    void SelectionFollowsItsRowThroughASort() {
        ListFixture fixture;
        for (const char* ip : {"10.0.0.3", "10.0.0.1", "10.0.0.2"}) fixture.Add(ip);
        fixture.list.selectRow(0);
        fixture.list.OnColumnClick(CSortListCtrl::kAddressColumn);
        QCOMPARE(fixture.list.SelectedRows(), std::vector<int>{2});
        QCOMPARE(fixture.list.CellText(2, CSortListCtrl::kAddressColumn),
                 QStringLiteral("10.0.0.3"));
    }

    void FilterKeepsTheSortedOrderAndRowNumbersAreAsShown() {
        ListFixture fixture;
        for (const char* ip : {"10.0.0.3", "10.0.0.12", "10.0.0.2", "10.0.0.1"}) fixture.Add(ip);
        fixture.list.OnColumnClick(CSortListCtrl::kAddressColumn);
        // The sorted order is .1, .2, .3, .12, and the filter leaves the first and the last of
        // these. They keep Index 1 and 4, their places in the full list, and ListedCount still
        // includes the hidden rows.
        fixture.list.SetFilterText("0.0.1");
        QCOMPARE(fixture.Column(CSortListCtrl::kAddressColumn),
                 (QStringList{"10.0.0.1", "10.0.0.12"}));
        QCOMPARE(fixture.Column(CSortListCtrl::kIndexColumn), (QStringList{"1", "4"}));
        QCOMPARE(fixture.list.ListedCount(), 4);
        // Row 1 counts only shown rows, so the tag goes to 10.0.0.12. Once the filter is cleared
        // that device is row 3.
        QVERIFY(fixture.list.SetRowTag(1, 7));
        fixture.list.SetFilterText({});
        QCOMPARE(fixture.list.GetRowTag(3), 7u);
    }

    void OtherColumnsSortAsText() {
        ListFixture fixture;
        fixture.Add("10.0.0.1", "80");
        fixture.Add("10.0.0.2", "100");
        fixture.list.OnColumnClick(4);
        // "100" precedes "80" because the texts are compared character by character and '1' is
        // below '8'.
        QCOMPARE(fixture.Column(4), (QStringList{"100", "80"}));
    }

    void ArrowFollowsClicks() {
        ListFixture fixture;
        fixture.Add("10.0.0.1");
        CSortHeaderCtrl* header = fixture.list.Header();
        fixture.list.OnColumnClick(3);
        QCOMPARE(header->ArrowOf(3), Arrow::kUp);
        fixture.list.OnColumnClick(3);
        QCOMPARE(header->ArrowOf(3), Arrow::kDown);
        // A newly clicked column starts ascending whatever direction the previous one had, and the
        // previous arrow is cleared.
        fixture.list.OnColumnClick(5);
        QCOMPARE(header->ArrowOf(5), Arrow::kUp);
        QCOMPARE(header->ArrowOf(3), Arrow::kNone);
    }

    // Index only numbers the current order, so a click on it must leave the sort column, its arrow
    // and the rows as they were.
    void IndexColumnClickDoesNothing() {
        ListFixture fixture;
        fixture.Add("10.0.0.2");
        fixture.Add("10.0.0.1");
        fixture.list.OnColumnClick(3);
        fixture.list.OnColumnClick(0);
        QCOMPARE(fixture.list.Header()->ArrowOf(3), Arrow::kUp);
        QCOMPARE(fixture.list.Header()->ArrowOf(0), Arrow::kNone);
        QCOMPARE(fixture.list.SortColumn(), 3);
        QCOMPARE(fixture.Column(3), (QStringList{"10.0.0.1", "10.0.0.2"}));
    }

    void HeaderClickReachesTheList() {
        ListFixture fixture;
        fixture.Add("10.0.0.1");
        // Emits the header's own signal instead of calling OnColumnClick, so the connection
        // between header and list is tested too.
        emit fixture.list.Header()->sectionClicked(6);
        QCOMPARE(fixture.list.SortColumn(), 6);
    }

    void SortRenumbersAndTagsFollowTheirRows() {
        ListFixture fixture;
        for (const char* ip : {"10.0.0.3", "10.0.0.1", "10.0.0.2"}) fixture.Add(ip);
        fixture.list.OnColumnClick(3);
        QCOMPARE(fixture.Column(0), (QStringList{"1", "2", "3"}));
        // Add derived each tag from the row's address, so a tag left behind at its old position
        // would no longer match the address shown there.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(fixture.list.GetRowTag(row),
                     AddressTextToNumber(fixture.list.CellText(row, 3)));
        // A later row takes its place in the order; Index numbers the order, whatever the
        // row's own text.
        fixture.list.AppendRow({"9", "", "", "10.0.0.0"});
        QCOMPARE(fixture.Column(3), (QStringList{"10.0.0.0", "10.0.0.1", "10.0.0.2", "10.0.0.3"}));
        QCOMPARE(fixture.Column(0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(fixture.list.Header()->ArrowOf(3), Arrow::kUp);
    }

    void SelectionStaysOnItsDeviceWhenRowsArriveUnderASort() {
        ListFixture fixture;
        for (const char* ip : {"10.0.0.5", "10.0.0.3"}) fixture.Add(ip);
        fixture.list.OnColumnClick(CSortListCtrl::kAddressColumn);
        fixture.list.selectRow(1);  // 10.0.0.5
        fixture.Add("10.0.0.1");
        fixture.Add("10.0.0.4");
        QCOMPARE(fixture.list.SelectedRows(), std::vector<int>{3});
        QCOMPARE(fixture.list.currentIndex().row(), 3);
        QCOMPARE(fixture.list.CellText(3, CSortListCtrl::kAddressColumn),
                 QStringLiteral("10.0.0.5"));
    }

    void SortStateSurvivesRemoveAllRows() {
        ListFixture fixture;
        fixture.Add("10.0.0.1");
        fixture.list.OnColumnClick(3);
        QVERIFY(fixture.list.RemoveAllRows());
        QCOMPARE(fixture.list.rowCount(), 0);
        QCOMPARE(fixture.list.Header()->ArrowOf(3), Arrow::kUp);
        fixture.Add("10.0.0.1");
        // The second click on column 3 turns the arrow down, which shows that emptying the list
        // kept both the sort column and its direction.
        fixture.list.OnColumnClick(3);
        QCOMPARE(fixture.list.Header()->ArrowOf(3), Arrow::kDown);
    }

    void RowTagsAndCellTexts() {
        ListFixture fixture;
        const int row = fixture.Add("10.0.0.1");
        // This value has its top bit set, so the tag must keep all 32 bits unsigned.
        QVERIFY(fixture.list.SetRowTag(row, 0xDEADBEEF));
        QCOMPARE(fixture.list.GetRowTag(row), 0xDEADBEEFu);
        // rowCount() is one past the last row. Both this index and -1 are refused with false.
        QVERIFY(!fixture.list.SetRowTag(fixture.list.rowCount(), 1));
        QVERIFY(!fixture.list.SetRowTag(-1, 1));
        QVERIFY(fixture.list.SetCellText(row, 2, "renamed"));
        QCOMPARE(fixture.list.CellText(row, 2), QStringLiteral("renamed"));
        QVERIFY(!fixture.list.SetCellText(row + 1, 2, "none"));
    }

    void DeviceTextsAreShownNeutralised_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Plain ASCII markup is displayed literally and gets no isolating marks.
        QTest::newRow("markup stays plain text") << "<b>bold</b>"
                                                 << "<b>bold</b>";
        // The control character is replaced by its code point in angle brackets, and the whole
        // text is wrapped in U+2068 and U+2069, which keep its direction from affecting the text
        // around it.
        QTest::newRow("terminal escape")
            << "\x1b[31mRed" << QString::fromUtf16(u"\u2068\u27E8U+001B\u27E9[31mRed\u2069");
        QTest::newRow("right-to-left override")
            << QString::fromUtf16(u"cam\u202Egpj.exe")
            << QString::fromUtf16(u"\u2068cam\u27E8U+202E\u27E9gpj.exe\u2069");
        // Nothing is replaced here, yet the name still gets the isolating marks.
        QTest::newRow("Chinese name isolated") << QString::fromUtf16(u"\u5927\u95E8")
                                               << QString::fromUtf16(u"\u2068\u5927\u95E8\u2069");
    }
    void DeviceTextsAreShownNeutralised() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        ListFixture fixture;
        const int row = fixture.list.AppendRow({"1", "IPCAMERA ", text});
        QCOMPARE(fixture.list.CellText(row, 2), text);  // kept as it came
        // The model's display text carries the replacements, while CellText returns the stored
        // original.
        QCOMPARE(fixture.list.model()->index(row, 2).data().toString(), shown);
    }

    void SavedWidths_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("firmware_width");
        const int kept = vorlisk::ui::kColumns[vorlisk::ui::kColumnFirmware].width;
        // The first number is the count of widths that follow; column n then gets 60 + 10 * n.
        const std::vector<int> nine = {9, 60, 70, 80, 90, 100, 110, 120, 130, 140};
        QTest::newRow("count matches") << Letters(WidthValue(nine)) << true << kept;
        QTest::newRow("ten, with the Firmware column")
            << Letters(WidthValue({10, 60, 70, 80, 90, 100, 110, 120, 130, 140, 77})) << true << 77;
        // The value is consistent in itself, but a count of 8 does not fit the list, so none of
        // its widths are used.
        QTest::newRow("count 8 for nine columns")
            << Letters(WidthValue({8, 60, 70, 80, 90, 100, 110, 120, 130})) << false << kept;
        // Nine widths are announced and only three follow.
        QTest::newRow("shorter than its count")
            << Letters(WidthValue({9, 60, 70, 80})) << false << kept;
        // One bad number rejects the whole value: the valid widths around it are not applied
        // either.
        QTest::newRow("negative width")
            << Letters(WidthValue({9, 60, -1, 80, 90, 100, 110, 120, 130, 140})) << false << kept;
        QTest::newRow("not letter pairs") << QStringLiteral("JAAAxyz") << false << kept;
        QTest::newRow("empty") << QString() << false << kept;
    }
    void SavedWidths() {
        QFETCH(QString, value);
        QFETCH(bool, applied);
        QFETCH(int, firmware_width);
        QTemporaryDir dir;
        ListFixture fixture(WriteProfile(dir, value));
        // The outcome is all or nothing. Column 3, for example, is 90 wide when the value was
        // accepted and 53 when it was not.
        for (int column = 0; column < kColumns; ++column)
            QCOMPARE(fixture.list.columnWidth(column), applied ? 60 + 10 * column : 50 + column);
        // Hidden until a version is known, the Firmware column still has its width to save.
        QVERIFY(fixture.list.isColumnHidden(CSortListCtrl::kFirmwareColumn));
        QCOMPARE(fixture.list.ColumnWidths().at(CSortListCtrl::kFirmwareColumn), firmware_width);
    }

    void WrittenWidthsAreReadBack() {
        const std::vector<int> widths = {60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
        const std::string value = EncodeColumnWidths(widths);
        QCOMPARE(QByteArray(value.data(), static_cast<qsizetype>(value.size())),
                 WidthValue({10, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
        QTemporaryDir dir;
        const QString path = dir.filePath("vorlisk.conf");
        {
            // The profile is flushed and destroyed at the end of this block, before the fixture
            // opens the same path through a store of its own.
            CQtProfileStore profile(path);
            vorlisk::ui::StoreWindowLayout(profile, {800, 600}, kListId, widths);
            QVERIFY(profile.Flush());
        }
        ListFixture fixture(path);
        QCOMPARE(fixture.list.ColumnWidths(), widths);
    }

    void TheFirmwareColumnShowsOnceAVersionIsKnown() {
        ListFixture fixture;
        fixture.Add("10.0.0.1");
        const int column = CSortListCtrl::kFirmwareColumn;
        // The hardware address is the one Add gives its rows, so the result reaches row 0. With an
        // empty version the column stays hidden, but the error text is already available as the
        // cell's tooltip.
        fixture.list.SetFirmware(L"00:00:00:00:00:00", {L"", "the device did not answer in time"});
        QVERIFY(fixture.list.isColumnHidden(column));
        const QModelIndex cell = fixture.list.model()->index(0, column);
        // The tooltip is expected as rich text made from the plain message, so the expected value
        // goes through the same Qt conversion.
        QCOMPARE(
            cell.data(Qt::ToolTipRole).toString(),
            Qt::convertFromPlainText("the device did not answer in time", Qt::WhiteSpaceNormal));
        fixture.list.SetFirmware(L"00:00:00:00:00:00", {L"V3.1", ""});
        QVERIFY(!fixture.list.isColumnHidden(column));
        // No profile was loaded, so the column appears with the width from the window's column
        // table.
        QCOMPARE(fixture.list.columnWidth(column),
                 vorlisk::ui::kColumns[vorlisk::ui::kColumnFirmware].width);
        QCOMPARE(fixture.list.CellText(0, column), QStringLiteral("V3.1"));
    }

    void MissingProfileKeepsWidths() {
        QTemporaryDir dir;
        ListFixture fixture(dir.filePath(QStringLiteral("absent/vorlisk.ini")));
        // Column 8 is the last one the fixture sets up, with a default of 50 + 8.
        QCOMPARE(fixture.list.columnWidth(8), 58);
    }
};

QTEST_MAIN(SortListTest)
#include "sort_list_test.moc"
