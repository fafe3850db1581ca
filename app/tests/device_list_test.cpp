// SPDX-License-Identifier: MIT
// The window's device list features offscreen: filter, copy, export, IP-conflict marks and the
// status line. Replies are queued by the test itself; nothing is sent.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "app/qt_ui.h"
#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/filter_edit.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/tests/reply_fixture.h"
#include "core/listing/device_listing.h"
#include "core/platform/tests/loopback_socket.h"

using namespace vorlisk::ui;

namespace {

using vorlisk::test::ReplyFields;

// Gives the window no local IPv4 addresses, so a search or an IP change has no interface to send
// from. Tests that need more, such as a file chooser or known networks, set those members on the
// returned value before building the dialog.
DialogEnvironment Offline() {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    return environment;
}

ReplyFields Device(const std::string& ip, const std::string& name, uint8_t mac_last = 1) {
    ReplyFields fields;
    fields.ip = ip;
    fields.name = name;
    fields.mac[5] = mac_last;
    return fields;
}

vorlisk::DeviceReply Reply(const ReplyFields& fields) {
    vorlisk::DeviceReply reply;
    reply.bytes = vorlisk::test::MakeReply(fields);
    return reply;
}

// The window under test with the devices listed one reply at a time.
struct ListedWindow {
    // The dialog member is declared last but is built before this body runs, so List() can already
    // use it.
    explicit ListedWindow(const std::vector<ReplyFields>& devices) {
        for (const ReplyFields& fields : devices) List(fields);
    }
    // Takes the reply out by a direct call instead of through the event loop, so the row is there
    // when this returns and the rows come in the order given.
    void List(const ReplyFields& fields) {
        dialog.Replies().Push(std::make_unique<vorlisk::DeviceReply>(Reply(fields)));
        dialog.AddDeviceFromQueue();
    }
    CSortListCtrl* List() const { return dialog.DeviceList(); }
    CFilterEdit* Filter() const { return static_cast<CFilterEdit*>(dialog.Control(IDC_FILTER)); }
    // Goes by rowCount(), which counts the rows that pass the filter, in shown order;
    // ListedCount() also counts the hidden ones.
    QStringList ShownIps() const {
        QStringList ips;
        for (int row = 0; row < List()->rowCount(); ++row)
            ips << List()->CellText(row, vorlisk::kColumnIp);
        return ips;
    }
    void SelectAll() const { List()->selectAll(); }
    CVorliskDlg dialog{Offline()};
};

const std::vector<ReplyFields> kThree = {Device("10.0.0.2", "Lobby"), Device("10.0.0.10", "Gate"),
                                         Device("10.0.0.3", "lobby door")};

// A tool tip as the operator reads it (tool tips are given as escaped markup).
QString PlainToolTip(const QModelIndex& index) {
    // Rendering the markup turns entities back into characters and line breaks into newlines, so
    // tests can compare whole texts.
    QTextDocument document;
    document.setHtml(index.data(Qt::ToolTipRole).toString());
    return document.toPlainText();
}

QString ReadFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

class DeviceListTest : public QObject {
    Q_OBJECT

  private slots:
    void FilterNarrowsAtOnce_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("any case") << "LOB" << QStringList{"10.0.0.2", "10.0.0.3"};
        QTest::newRow("another column") << "10.0.0.1" << QStringList{"10.0.0.10"};
        QTest::newRow("MAC in lower case")
            << "1a:2b" << QStringList{"10.0.0.2", "10.0.0.10", "10.0.0.3"};
        QTest::newRow("nothing matches") << "router" << QStringList{};
    }
    void FilterNarrowsAtOnce() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        ListedWindow window(kThree);
        // Nothing runs the event loop between typing and the check, so a filter applied later by a
        // timer would fail here.
        QTest::keyClicks(window.Filter(), typed);
        QCOMPARE(window.ShownIps(), shown);
        QCOMPARE(window.dialog.StatusText(),
                 QStringLiteral("3 devices listed, %1 shown").arg(shown.size()));
    }

    void NewRowsMeetTheFilter() {
        ListedWindow window(kThree);
        QTest::keyClicks(window.Filter(), "gate");
        window.List(Device("10.0.0.4", "Back gate"));
        window.List(Device("10.0.0.5", "Yard"));
        QCOMPARE(window.ShownIps(), (QStringList{"10.0.0.10", "10.0.0.4"}));
        QCOMPARE(window.List()->ListedCount(), 5);
    }

    void EscapeInTheFilterClearsIt() {
        ListedWindow window(kThree);
        window.dialog.show();
        QTest::keyClicks(window.Filter(), "gate");
        QTest::keyClick(window.Filter(), Qt::Key_Escape);
        QCOMPARE(window.Filter()->text(), QString());
        QCOMPARE(window.List()->rowCount(), 3);
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("3 devices listed"));
        QTest::keyClick(window.List(), Qt::Key_Escape);  // elsewhere: nothing happens
        // A QDialog closes on Escape unless told otherwise, so the key pressed in the list must be
        // kept from doing that.
        QVERIFY(window.dialog.isVisible());
        QCOMPARE(window.List()->rowCount(), 3);
    }

    void EnterInTheFilterSearches() {
        ListedWindow window(kThree);
        window.dialog.show();
        QTest::keyClicks(window.Filter(), "gate");
        QTest::keyClick(window.Filter(), Qt::Key_Return);
        QCOMPARE(window.List()->ListedCount(), 0);  // a search empties the list first
        // The requests go out while the window runs on; then the status line counts.
        QTRY_COMPARE(window.dialog.StatusText(), QStringLiteral("0 devices listed, 0 shown"));
        // The filter outlives the search, which is why the line above says "0 shown" although no
        // row is there to hide.
        QCOMPARE(window.Filter()->text(), QStringLiteral("gate"));
    }

    void FilterIsNextAfterSearchInTabOrder() {
        ListedWindow window({});
        window.dialog.show();
        QWidget* search = window.dialog.Control(IDC_SEARCH);
        // The focus chain is a ring that also holds widgets Tab does not reach, such as labels.
        // The loop skips those and stops back at the search button if no other widget takes Tab,
        // so the comparison fails instead of the loop running on.
        QWidget* next = search->nextInFocusChain();
        while (next != search && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, static_cast<QWidget*>(window.Filter()));
    }

    void CopyGivesTheHeaderAndEscapedRows() {
        ListedWindow window({Device("10.0.0.2", "Tab\there"), Device("10.0.0.3", "Two\nlines"),
                             Device("10.0.0.4", "Plain"), Device("10.0.0.5", " =1+1")});
        window.List()->selectRow(0);
        // selectRow() replaces the selection, so the further rows are added with Select. Leaving
        // out row 2 shows that the copy keeps the list's numbers: 1, 2 and 4.
        for (int row : {1, 3})
            window.List()->selectionModel()->select(
                window.List()->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        window.dialog.OnCopy();
        const QString header = QStringLiteral(
            "Index\tModel\tDevice Name\tIP address\tHTTP Port\tRTSP Port\tMAC\tChannels\tFLAG\n");
        // A tab or line feed inside a name would split the row when pasted, so it is written as
        // four plain characters, \x09 or \x0A. A name that starts a formula gets an apostrophe in
        // front, and the space before the equals sign does not hide it: " =1+1" becomes "' =1+1".
        QCOMPARE(QApplication::clipboard()->text(),
                 header +
                     "1\tIPCAMERA\tTab\\x09here\t10.0.0.2\t80\t554\t00:1A:2B:3C:4D:01\t1\t0\n"
                     "2\tIPCAMERA\tTwo\\x0Alines\t10.0.0.3\t80\t554\t00:1A:2B:3C:4D:01\t1\t0\n"
                     "4\tIPCAMERA\t' =1+1\t10.0.0.5\t80\t554\t00:1A:2B:3C:4D:01\t1\t0\n");
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("3 rows copied"));
    }

    void KeysCopyAndExport() {
        QTemporaryDir dir;
        DialogEnvironment environment = Offline();
        environment.choose_export_file = [&](QWidget*) { return dir.filePath("keys.json"); };
        CVorliskDlg dialog(environment);
        for (const ReplyFields& fields : kThree) {
            dialog.Replies().Push(std::make_unique<vorlisk::DeviceReply>(Reply(fields)));
            dialog.AddDeviceFromQueue();
        }
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CSortListCtrl* list = dialog.DeviceList();
        list->setFocus();
        list->selectAll();
        QApplication::clipboard()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        const std::vector<size_t> every_row = {0, 1, 2};
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromStdWString(list->Rows().CopyText(QtCatalogue(), every_row)));
        QCOMPARE(QApplication::clipboard()->text().count('\n'), 4);
        QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ReadFile(dir.filePath("keys.json")).startsWith("[\n  {\"index\": 1, "));
    }

    void CopyCellTakesOneText() {
        ListedWindow window(kThree);
        window.dialog.OnRowMenu(vorlisk::ui::RowAction::kCopyIp, 1);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10.0.0.10"));
        window.dialog.OnRowMenu(vorlisk::ui::RowAction::kCopyMac, 0);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("00:1A:2B:3C:4D:01"));
    }

    void RowMenuOffersTheRowsCommands() {
        ListedWindow window(kThree);
        QMenu menu;
        window.dialog.FillDeviceListMenu(menu, 1);
        QStringList entries;
        QAction* copy_mac = nullptr;
        for (QAction* action : menu.actions()) {
            entries << action->text();
            if (action->text() == "Copy MAC")
                copy_mac = action;
        }
        QCOMPARE(entries,
                 (QStringList{"Copy\tCtrl+C", "Copy IP address", "Copy MAC", "", "Open web page",
                              "Send to client program\tCtrl+Enter", "Firmware version",
                              "Read firmware versions", "Ping this address", "",
                              QString::fromUtf16(u"Move to this network\u2026"),
                              QString::fromUtf16(u"Assign addresses\u2026\tCtrl+Shift+A"),
                              QString::fromUtf16(u"Assign as they come\u2026"), "",
                              QString::fromUtf16(u"Export\u2026\tCtrl+S"), "", "Auto refresh"}));
        QVERIFY(menu.actions().last()->isCheckable());
        QApplication::clipboard()->clear();
        copy_mac->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("00:1A:2B:3C:4D:01"));
        QMenu below_the_rows;
        window.dialog.FillDeviceListMenu(below_the_rows, -1);
        QStringList below;
        for (QAction* action : below_the_rows.actions()) below << action->text();
        QCOMPARE(below,
                 (QStringList{"Read firmware versions", "",
                              QString::fromUtf16(u"Assign as they come\u2026"), "",
                              QString::fromUtf16(u"Export\u2026\tCtrl+S"), "", "Auto refresh"}));
    }

    void ExportIsTheCliListingWithTheFirmwareColumn_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "csv";
        QTest::newRow("json") << "json";
    }
    void ExportIsTheCliListingWithTheFirmwareColumn() {
        QFETCH(QString, format);
        const std::vector<ReplyFields> devices = {
            Device("10.0.0.2", "=cmd|' /C calc'!A0"), Device("10.0.0.3", "Comma, \"quoted\"", 3),
            Device("10.0.0.2", "Twin", 2),  // a conflict at 10.0.0.2
            Device("10.0.0.4", "Tab\there"), Device("10.0.0.9", "Filtered out")};
        ListedWindow window(devices);
        const std::wstring answered = L"00:1A:2B:3C:4D:03";
        // The version goes to the device by MAC, here the one at 10.0.0.3. The failure is told for
        // the MAC ending in 01, which three rows share, and must leave their firmware cells empty
        // in the file.
        window.dialog.ShowFirmware(answered, {L"V7 \"beta\"", ""});
        window.dialog.ShowFirmware(L"00:1A:2B:3C:4D:01",
                                   {L"", "the device did not answer in time"});
        QTest::keyClicks(window.Filter(), "10.0.0.4");  // the export ignores the filter
        vorlisk::DeviceTable table;
        // The expected text is made by the core's own table and writer from the same replies, so
        // it follows a change of the listing format and shows whether the window's export departs
        // from it.
        for (const ReplyFields& fields : devices) table.Add(Reply(fields));
        QTemporaryDir dir;
        const QString path = dir.filePath("devices." + format);
        QVERIFY(window.dialog.ExportList(path, format));
        // The search's listing, with the version where one came and empty elsewhere.
        const auto listing_format = vorlisk::ParseListingFormat(format.toStdString());
        // The position is the device's place in this table, not a row of the window, so the MAC is
        // looked up in the table.
        const vorlisk::ListingColumn firmware[] = {
            {"firmware", "Firmware", [&](size_t position) {
                 const bool known =
                     table.Devices()[position].row.texts[vorlisk::kColumnMac] == answered;
                 return known ? std::wstring(L"V7 \"beta\"") : std::wstring();
             }}};
        std::string expected;
        vorlisk::WriteDevices(
            table, *listing_format, [&](std::string_view piece) { expected += piece; }, firmware);
        QCOMPARE(ReadFile(path), QString::fromStdString(expected));
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("4 devices saved to %1").arg(path));
    }

    void ExportFollowsTheListsOrder() {
        ListedWindow window(kThree);
        window.List()->OnColumnClick(vorlisk::kColumnIp);
        window.List()->OnColumnClick(vorlisk::kColumnIp);  // descending
        QTemporaryDir dir;
        QVERIFY(window.dialog.ExportList(dir.filePath("devices.csv"), "csv"));
        QStringList lines = ReadFile(dir.filePath("devices.csv")).split('\n');
        QCOMPARE(lines.size(), 5);  // header, three rows, the end of the last line
        // Compared as numbers, 10 comes before 3 and 2 in descending order; as text it would come
        // last. The index column is numbered anew from 1 in the exported order.
        QVERIFY(lines[1].startsWith("1,IPCAMERA,Gate,10.0.0.10,"));
        QVERIFY(lines[2].startsWith("2,IPCAMERA,lobby door,10.0.0.3,"));
        QVERIFY(lines[3].startsWith("3,IPCAMERA,Lobby,10.0.0.2,"));
    }

    void ExportToAnUnwritablePlaceSaysSo() {
        ListedWindow window(kThree);
        // Queued before the export because ExportList() opens a message box and does not return
        // until it is closed; the timer fires in the box's own event loop.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        QVERIFY(!window.dialog.ExportList("/nonexistent/folder/devices.csv", "csv"));
        QVERIFY(window.dialog.StatusText().startsWith("The list was not saved: "));
    }

    void ConflictMarksTheRow() {
        ListedWindow window({Device("10.0.0.5", "First", 1), Device("10.0.0.6", "Alone", 3)});
        // This index is used again after the third reply. That reply changes row 0 in place and
        // adds no row, so the index still points at it.
        const QModelIndex index_cell = window.List()->model()->index(0, vorlisk::kColumnIndex);
        QVERIFY(index_cell.data(Qt::DecorationRole).isNull());
        window.List(Device("10.0.0.5", "Second", 2));
        QCOMPARE(window.List()->rowCount(), 2);  // still one row per address
        QVERIFY(!index_cell.data(Qt::DecorationRole).isNull());
        QVERIFY(window.List()->model()->index(1, 0).data(Qt::DecorationRole).isNull());
        QCOMPARE(PlainToolTip(index_cell),
                 QStringLiteral("IP conflict: 2 devices answer at 10.0.0.5\n"
                                "00:1A:2B:3C:4D:01\n00:1A:2B:3C:4D:02"));
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("2 devices listed; 1 IP conflict"));
        window.List(Device("10.0.0.5", "Second again", 2));  // the same MAC: no new conflict
        QCOMPARE(PlainToolTip(index_cell).count('\n'), 2);
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("2 devices listed; 1 IP conflict"));
    }

    void ToolTipNamesTheLocalAddress() {
        ListedWindow window({});
        auto reply = std::make_unique<vorlisk::DeviceReply>(Reply(Device("10.0.0.5", "Cam")));
        // The address is held with its first part in the high byte: 0x0A000001 is 10.0.0.1.
        reply->interface_address = 0x0A000001;
        window.dialog.Replies().Push(std::move(reply));
        window.dialog.AddDeviceFromQueue();
        QCOMPARE(PlainToolTip(window.List()->model()->index(0, 2)),
                 QStringLiteral("Reply came through 10.0.0.1"));
    }

    void ARowOnAnotherNetworkIsMarked() {
        DialogEnvironment environment = Offline();
        environment.networks = [] {
            return vorlisk::InterfaceNetworks({{0x0A000001, 0xFFFFFF00, 2}}, {});
        };
        CVorliskDlg dialog(environment);
        // Must come before the replies, since a search also empties the list.
        dialog.OnSearch();  // takes the subnets
        for (const char* ip : {"192.168.1.64", "10.0.0.5"}) {
            auto reply = std::make_unique<vorlisk::DeviceReply>(Reply(Device(ip, "Cam")));
            reply->interface_address = 0x0A000001;
            dialog.Replies().Push(std::move(reply));
            dialog.AddDeviceFromQueue();
        }
        const QAbstractItemModel* rows = dialog.DeviceList()->model();
        QVERIFY(!rows->index(0, vorlisk::kColumnIndex).data(Qt::DecorationRole).isNull());
        QCOMPARE(PlainToolTip(rows->index(0, 2)),
                 QStringLiteral("Reply came through 10.0.0.1\n"
                                "Not on the network of that interface (10.0.0.0/24)"));
        QVERIFY(rows->index(1, vorlisk::kColumnIndex).data(Qt::DecorationRole).isNull());
    }

    void ToolTipKeepsMarkupAsText() {
        // Two MACs at one address text force a conflict, whose tool tip repeats that text. The raw
        // markup is read, since PlainToolTip() would undo the escaping under test.
        ListedWindow window({Device("<b>10</b>", "A", 1), Device("<b>10</b>", "B", 2)});
        const QString tip = window.List()->model()->index(0, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("&lt;b&gt;10&lt;/b&gt;"), qPrintable(tip));
        QVERIFY2(!tip.contains("<b>"), qPrintable(tip));
    }

    void StatusLineCounts() {
        ListedWindow window({});
        window.List(Device("10.0.0.1", "One"));
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("1 device listed"));
        window.List(Device("10.0.0.2", "Two"));
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("2 devices listed"));
        window.List(Device("10.0.0.2", "Two again"));  // a duplicate changes nothing
        QCOMPARE(window.dialog.StatusText(), QStringLiteral("2 devices listed"));
    }

    void StatusLineTellsTheLastCommand() {
        ListedWindow window({});
        const vorlisk::testing::UnusedPort closed;
        window.List()->AppendRow(
            window_test::RowTexts("127.0.0.1", QString::number(closed.Port())));
        window.List()->AppendRow(window_test::RowTexts("camera.local", "none"));
        window.List()->selectRow(0);
        window.dialog.OnBnClickedFirmwareGet();
        QVERIFY2(window.dialog.StatusText().startsWith("Firmware version of 127.0.0.1 not read: "),
                 qPrintable(window.dialog.StatusText()));
        window.dialog.OnNMDblclkDeviceList(1);
        QCOMPARE(window.dialog.StatusText(),
                 QStringLiteral("No web page: the row's address or port is not usable"));
        window.dialog.OnRowMenu(vorlisk::ui::RowAction::kPing, 1);
        QCOMPARE(window.dialog.StatusText(),
                 QStringLiteral("Not pinged: \"camera.local\" is not an IPv4 address"));
        vorlisk::ModifySettings fields = window.dialog.ReadAddressFields();
        fields.old_ip = vorlisk::ParseDottedAddress(std::string_view("192.168.1.10"));
        fields.new_ip = vorlisk::ParseDottedAddress(std::string_view("192.168.1.20"));
        window.dialog.WriteAddressFields(fields);
        window.dialog.OnModifyIp();  // no interface here: nothing goes out, and the line says so
        QCOMPARE(
            window.dialog.StatusText(),
            QStringLiteral("IP change not sent: this machine has no IPv4 interface to send from"));
    }

    void AFullListTellsOnceAndCountsTheRest() {
        ListedWindow window({});
        const int beyond = 3;
        // In slices the reply queue holds, drained as the window drains it.
        for (int n = 0; n < static_cast<int>(vorlisk::kMaxListedDevices) + beyond; ++n) {
            const std::string ip = "10." + std::to_string(n >> 16) + "." +
                                   std::to_string(n >> 8 & 0xFF) + "." + std::to_string(n & 0xFF);
            window.dialog.Replies().Push(
                std::make_unique<vorlisk::DeviceReply>(Reply(Device(ip, "x"))));
            // One TakeReplies() may leave some in the queue, hence the loop until it is empty.
            if (n % 1000 == 999)
                while (window.dialog.Replies().Size() > 0) window.dialog.TakeReplies();
        }
        while (window.dialog.Replies().Size() > 0) window.dialog.TakeReplies();
        QStringList boxes;
        // Queued after the window's own notice, so it answers the box that notice opens.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->accept();
            }
        });
        // The window's notice opens its box in here, and the timer closes it from the box's own
        // loop. One box is expected for the three devices left out.
        QCoreApplication::processEvents();
        QCOMPARE(boxes, QStringList{"The list holds at most 65536 devices; further devices of "
                                    "this search are left out."});
        QCOMPARE(window.List()->ListedCount(), static_cast<int>(vorlisk::kMaxListedDevices));
        QCOMPARE(window.dialog.StatusText(),
                 QStringLiteral("65536 devices listed; 3 left out, the list is full"));
        // Neither address occurred above, so both are new and the count grows from 3 to 5 although
        // no row is added.
        for (const char* ip : {"10.9.0.1", "10.9.0.2"})  // a batch of left-out devices only
            window.dialog.Replies().Push(
                std::make_unique<vorlisk::DeviceReply>(Reply(Device(ip, "late"))));
        window.dialog.TakeReplies();
        QCOMPARE(window.dialog.StatusText(),
                 QStringLiteral("65536 devices listed; 5 left out, the list is full"));
    }

    void DuplicatesStayOutAndNewRowsTakeTheirPlaceAfterASort() {
        ListedWindow window(kThree);
        window.List()->OnColumnClick(vorlisk::kColumnIp);
        window.List()->selectRow(1);  // 10.0.0.3
        window.List(Device("10.0.0.2", "Lobby"));
        QCOMPARE(window.List()->ListedCount(), 3);
        window.List(Device("10.0.0.1", "New"));
        QCOMPARE(window.ShownIps(), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.10"}));
        QCOMPARE(window.List()->CellText(0, vorlisk::kColumnIndex), QStringLiteral("1"));
        QCOMPARE(window.List()->CellText(3, vorlisk::kColumnIndex), QStringLiteral("4"));
        QCOMPARE(window.List()->SelectedRows(), std::vector<int>{2});
        QCOMPARE(window.List()->currentIndex().row(), 2);
    }
};

QTEST_MAIN(DeviceListTest)
#include "device_list_test.moc"
