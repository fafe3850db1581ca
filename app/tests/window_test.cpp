// SPDX-License-Identifier: MIT
// The window offscreen: layout and captions, device rows, the address-field rules, the command
// line switch and the shut-down. Datagrams go only to a loopback socket of the test's own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "app/message_box.h"
#include "app/qt_ui.h"
#include "app/tests/window_fixtures.h"
#include "app/vorlisk_app.h"
#include "app/vorlisk_dlg.h"
#include "controls/ip_address_edit.h"
#include "controls/sort_header_ctrl.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/tests/reply_fixture.h"
#include "core/platform/socket.h"
#include "core/platform/wait.h"
#include "ui/dialog_template.h"

using namespace vorlisk::ui;

namespace {

using vorlisk::test::ReplyFields;
constexpr uint32_t kLoopback = 0x7F000001;

// A loopback UDP socket on an ephemeral port that stands in for every discovery target.
struct LoopbackTarget {
    // The zeroed port in the address makes the kernel pick a free one, so tests running side by
    // side do not collide. The port is known only after bind, which is why getsockname reads it
    // back.
    LoopbackTarget() : socket(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(kLoopback);
        ::bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        // getsockname takes the buffer's size in and writes the used size back, so this must be a
        // variable set beforehand.
        socklen_t length = sizeof address;
        ::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    // Every datagram that has arrived (the sender has returned before this is called).
    std::vector<std::vector<uint8_t>> Received() const {
        std::vector<std::vector<uint8_t>> datagrams;
        // Larger than the 256-byte commands checked below; a longer datagram would be cut to this
        // size by recv.
        std::vector<uint8_t> buffer(2048);
        for (;;) {
            // MSG_DONTWAIT makes recv fail once the socket is empty instead of blocking, and this
            // failure ends the loop. Tests that expect nothing to be sent depend on it: they get
            // an empty list at once.
            const ssize_t size = ::recv(socket.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (size < 0)
                break;
            // Copies just the received bytes, so the size of each entry is the size of the
            // datagram.
            datagrams.emplace_back(buffer.begin(), buffer.begin() + size);
        }
        return datagrams;
    }
    vorlisk::Socket socket;
    uint16_t port = 0;
};

// An environment without any network: no local addresses, nothing is ever sent.
DialogEnvironment Offline() {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    return environment;
}

// One local address gives one sending socket, and both target addresses point to the test's
// socket, so everything the dialog sends arrives at one place. The target must exist first because
// its port is copied here.
DialogEnvironment SendingTo(const LoopbackTarget& target) {
    DialogEnvironment environment = Offline();
    environment.local_addresses = [] { return std::vector<uint32_t>{kLoopback}; };
    environment.targets = {kLoopback, kLoopback, target.port};
    return environment;
}

// Hands the reply over to the dialog's queue, which then owns it. No row is made at this point,
// and the shut-down test uses this to leave replies waiting.
void Queue(CVorliskDlg& dialog, const ReplyFields& fields) {
    auto reply = std::make_unique<vorlisk::DeviceReply>();
    reply->bytes = vorlisk::test::MakeReply(fields);
    dialog.Replies().Push(std::move(reply));
}

// Calls the dialog's step from queue to row directly, so the row is there on return and the test
// needs no event loop.
void List(CVorliskDlg& dialog, const ReplyFields& fields) {
    Queue(dialog, fields);
    dialog.AddDeviceFromQueue();
}

// The defaults describe a plain camera; tests name only what matters to them, such as the channel
// count of a DVS.
ReplyFields Device(const std::string& type, const std::string& ip, uint32_t rtsp = 554,
                   uint8_t dvs_channels = 0) {
    ReplyFields fields;
    fields.type = type;
    fields.ip = ip;
    fields.rtsp_port = rtsp;
    fields.dvs_channels = dvs_channels;
    return fields;
}

// The cast is unchecked, so the id must belong to one of the address fields.
CIpAddressEdit* Field(const CVorliskDlg& dialog, int id) {
    return static_cast<CIpAddressEdit*>(dialog.Control(id));
}

uint32_t Address(const char* text) {
    return vorlisk::ParseDottedAddress(std::string_view(text));
}

// Answers the next message box with `answer` when it shows and remembers what it showed; a
// box that never opens leaves the texts empty instead of a test that waits.
class MessageBoxAnswer : public QObject {
  public:
    // The filter sits on the application and so sees the events of all its objects, including a
    // box created deep inside the call under test. The object must therefore exist before that
    // call, which does not return until the box is answered.
    explicit MessageBoxAnswer(QMessageBox::StandardButton answer) : answer_(answer) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Takes the filter out again, so a later test's boxes are not answered by this one.
    ~MessageBoxAnswer() override { QCoreApplication::instance()->removeEventFilter(this); }
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;

  protected:
    // Acts on the Show event of the first message box and lets everything else through. A text
    // that is already filled marks the answer as given, so a second box would stay open.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show || !text.isEmpty())
            return false;
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        // The box has to offer this button; for another one button() returns null.
        QAbstractButton* button = box->button(answer_);
        // The click is queued because the box is still being shown and its modal loop has not
        // started. With the box as context, the call is dropped if the box is gone by then.
        QMetaObject::invokeMethod(
            box, [button] { button->click(); }, Qt::QueuedConnection);
        // False passes the event on, so the box still opens in the normal way.
        return false;
    }

  private:
    QMessageBox::StandardButton answer_;
};

// Enough rows for a page step to have somewhere to go from row 2 and from the last row.
constexpr int kChoiceRows = 40;
// Negative, so that neither marker can be mistaken for a row number.
constexpr int kRowsBelow = -1;
constexpr int kRowsAbove = -2;

// The window shown and active with `count` camera rows 10.0.1.1, 10.0.1.2, ...
CSortListCtrl* ShownWithRows(CVorliskDlg& dialog, int count) {
    for (int i = 1; i <= count; ++i)
        List(dialog, Device("IPCAMERA", "10.0.1." + std::to_string(i)));
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        qWarning("the window did not become active");
    return dialog.DeviceList();
}

// An item view takes mouse events on its viewport, and visualRect is given in the viewport's
// coordinates, so the click has to go there and not to the list itself. The row must be in view.
void ClickRow(CSortListCtrl& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(row, vorlisk::kColumnIp)).center());
}

// Reads up to the first zero byte, so a match also proves that the text ends there. The offset
// must lie inside the datagram, and a zero byte must follow.
std::string TextAt(const std::vector<uint8_t>& datagram, size_t offset) {
    return std::string(reinterpret_cast<const char*>(&datagram[offset]));
}

}  // namespace

// Sends the window its close request when the first message box shows.
class CloseRequestOnFirstBox : public QObject {
  public:
    explicit CloseRequestOnFirstBox(CVorliskDlg& dialog) : dialog_(dialog) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CloseRequestOnFirstBox() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Set when a box has shown. It limits the request to one, and lets the test tell a handled
    // question from one that never came up.
    bool asked = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!asked && qobject_cast<QMessageBox*>(watched) && event->type() == QEvent::Show) {
            asked = true;
            // Queued so that the request arrives while the box's own event loop is running, as a
            // request from outside would, and not in the middle of showing it.
            QMetaObject::invokeMethod(
                &dialog_, [this] { dialog_.OnCloseRequest(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    // Only a reference, so the dialog must be declared before this object and outlive it.
    CVorliskDlg& dialog_;
};

class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void LayoutAndCaptions() {
        CVorliskDlg dialog(Offline());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Camrova"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.size(), QSize(704, 613));
        QCOMPARE(dialog.minimumSize(), SmallestWindowSize(dialog.screen()->availableSize()));
        QCOMPARE(dialog.Control(IDC_SEARCH)->geometry(), QRect(23, 315, 75, 23));
        // isHidden() and not !isVisible(): the dialog has not been shown, so no control is visible
        // yet, and only isHidden() tells the ones hidden on purpose.
        for (int id : {IDC_ADD, IDC_OPEN_WEB, IDC_USE_DHCP})
            QVERIFY(dialog.Control(id)->isHidden());
        const std::pair<int, QString> captions[] = {{IDC_SEARCH, "Search"},
                                                    {IDC_MODIFY_IP, "Modify IP"},
                                                    {1013, "Old IP"},
                                                    {1015, "Subnet Mask"},
                                                    {1016, "GateWay"},
                                                    {IDC_P2P_SAVE, "Setup"},
                                                    {IDC_FIRMWARE_GET, "Get"},
                                                    {1025, "Firmware Version"},
                                                    {IDC_TITLE, "Camrova"},
                                                    {IDC_ADD, QString::fromUtf16(u"\u6DFB\u52A0")},
                                                    {1023, "  "}};
        for (const auto& [id, caption] : captions) {
            QWidget* control = dialog.Control(id);
            // Buttons and labels both have text() but share no base class that offers it, so the
            // kind is tested first. Anything that is not a button is taken to be a label, which
            // the ids in the table must respect.
            const QString shown = qobject_cast<QAbstractButton*>(control)
                                      ? static_cast<QAbstractButton*>(control)->text()
                                      : static_cast<QLabel*>(control)->text();
            QCOMPARE(shown, caption);
        }
        QCOMPARE(dialog.DeviceList()->model()->columnCount(), 10);
        QCOMPARE(dialog.DeviceList()->model()->headerData(8, Qt::Horizontal).toString(),
                 QStringLiteral("FLAG"));
        // The Firmware column waits hidden for the first version.
        QCOMPARE(dialog.DeviceList()->model()->headerData(9, Qt::Horizontal).toString(),
                 QStringLiteral("Firmware"));
        QVERIFY(dialog.DeviceList()->isColumnHidden(9));
        QCOMPARE(dialog.DeviceList()->columnWidth(1), 150);
        QCOMPARE(Field(dialog, IDC_SUBNET_MASK)->Text(), QStringLiteral("255.255.255.0"));
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), QStringLiteral("0.0.0.0"));
        QCOMPARE(Tr(vorlisk::ui::TextId::kIpExisted),
                 QStringLiteral("Warnning!! This IP address is  existed!"));
    }

    // Counted from 0, so the band covers y = 0 to 25 and y = 26 is the first line outside it.
    void DragBandIsTheTop26Pixels() {
        QVERIFY(CVorliskDlg::DragBandContains({100, 25}));
        QVERIFY(!CVorliskDlg::DragBandContains({100, 26}));
    }

    void EscapeKeepsTheWindowAndEnterSearches() {
        CVorliskDlg dialog(Offline());
        dialog.show();
        List(dialog, Device("IPCAMERA", "10.0.0.1"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.DeviceList()->rowCount(), 1);
        QTest::keyClick(&dialog, Qt::Key_Return, Qt::ControlModifier);  // no search
        QCOMPARE(dialog.DeviceList()->rowCount(), 1);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(dialog.DeviceList()->rowCount(), 0);
        QVERIFY(dialog.isVisible());
    }

    // Which replies make rows, and their tags, are the core's (device_row_test,
    // device_table_test): here the rows reach the list with their cells and tags.
    void RowsFromReplies() {
        CVorliskDlg dialog(Offline());
        CSortListCtrl* list = dialog.DeviceList();
        List(dialog, Device("IPCAMERA", "10.0.0.5"));
        List(dialog, Device("NVR-DVS", "10.0.0.7", 554, 4));
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->CellText(1, vorlisk::kColumnIndex), QStringLiteral("2"));
        QCOMPARE(list->CellText(0, vorlisk::kColumnModel), QStringLiteral("IPCAMERA "));
        QCOMPARE(list->GetRowTag(0), 554u << 8 | 3u << 4);
        QCOMPARE(list->GetRowTag(1), 554u << 8 | 1u << 4 | 4u);
    }

    void IndexAfterSorting() {
        CVorliskDlg dialog(Offline());
        CSortListCtrl* list = dialog.DeviceList();
        for (const char* ip : {"10.0.0.21", "10.0.0.22", "10.0.0.9"})
            List(dialog, Device("NVR", ip));
        // One click sorts ascending. The order then stays in force for rows that are added later.
        list->OnColumnClick(vorlisk::kColumnIp);
        QCOMPARE(list->CellText(0, vorlisk::kColumnIp), QStringLiteral("10.0.0.9"));
        QCOMPARE(list->CellText(0, vorlisk::kColumnIndex), QStringLiteral("1"));
        // A later row takes its place in the order, and Index numbers the order again.
        List(dialog, Device("DECODER", "10.0.0.1"));
        QCOMPARE(list->CellText(0, vorlisk::kColumnIp), QStringLiteral("10.0.0.1"));
        QCOMPARE(list->CellText(0, vorlisk::kColumnIndex), QStringLiteral("1"));
        QCOMPARE(list->CellText(1, vorlisk::kColumnIp), QStringLiteral("10.0.0.9"));
        QCOMPARE(list->CellText(1, vorlisk::kColumnIndex), QStringLiteral("2"));
        QCOMPARE(list->CellText(3, vorlisk::kColumnIp), QStringLiteral("10.0.0.22"));
        QCOMPARE(list->CellText(3, vorlisk::kColumnIndex), QStringLiteral("4"));
    }

    void RowClickFillsOldIpOnly() {
        CVorliskDlg dialog(Offline());
        List(dialog, Device("IPCAMERA", "192.168.1.10"));
        // Set to something recognisable first, to show that the click leaves it alone.
        Field(dialog, IDC_NEW_IP)->SetAddress(Address("192.168.1.20"));
        dialog.OnDeviceListClick(0);
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), QStringLiteral("192.168.1.10"));
        QCOMPARE(Field(dialog, IDC_NEW_IP)->Text(), QStringLiteral("192.168.1.20"));
        dialog.OnDeviceListClick(-1);  // below the last row
        // Only row 0 exists, so 1 is just past the end. Like -1 it must be ignored and not clear
        // the field.
        dialog.OnDeviceListClick(1);
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), QStringLiteral("192.168.1.10"));
    }

    // Each case starts with a click on row 2 and then sends its keys in turn: two presses of Up
    // lead from 2 over 1 to 0, and End leads to row 39.
    void ChosenRowFillsOldIp_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("row");  // kRowsBelow / kRowsAbove: a page away, wherever that is
        QTest::newRow("click") << QStringList{} << 2;
        QTest::newRow("Down") << QStringList{"Down"} << 3;
        QTest::newRow("Up") << QStringList{"Up", "Up"} << 0;
        QTest::newRow("End") << QStringList{"End"} << kChoiceRows - 1;
        QTest::newRow("Home") << QStringList{"End", "Home"} << 0;
        QTest::newRow("Page Down") << QStringList{"PgDown"} << kRowsBelow;
        QTest::newRow("Page Up") << QStringList{"End", "PgUp"} << kRowsAbove;
    }
    void ChosenRowFillsOldIp() {
        QFETCH(QStringList, keys);
        QFETCH(int, row);
        CVorliskDlg dialog(Offline());
        CSortListCtrl* list = ShownWithRows(dialog, kChoiceRows);
        ClickRow(*list, 2);
        // The names are in the form QKeySequence reads, which keeps them legible in the table; the
        // key code is taken from the first and only combination.
        for (const QString& key : keys) QTest::keyClick(list, QKeySequence(key)[0].key());
        const int current = list->currentIndex().row();
        // How many rows make up a page depends on the height of the list, so for these cases only
        // the direction is checked: below row 2, or above the last row.
        if (row == kRowsBelow)
            QVERIFY(current > 2);
        else if (row == kRowsAbove)
            QVERIFY(current < kChoiceRows - 1);
        else
            QCOMPARE(current, row);
        // Compared with the row that really is current, so the check also holds for the page
        // steps.
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), list->CellText(current, vorlisk::kColumnIp));
    }

    void ClickOnTheCurrentRowFillsOldIpAgain() {
        CVorliskDlg dialog(Offline());
        CSortListCtrl* list = ShownWithRows(dialog, 3);
        ClickRow(*list, 1);
        // Overwrites what the first click filled in. The second click does not change the current
        // row, so the field is only filled again if the click itself counts and not just a change
        // of row.
        Field(dialog, IDC_OLD_IP)->SetAddress(Address("10.9.9.9"));
        ClickRow(*list, 1);
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), list->CellText(1, vorlisk::kColumnIp));
    }

    void TabLeavesTheList() {
        CVorliskDlg dialog(Offline());
        CSortListCtrl* list = ShownWithRows(dialog, 3);
        ClickRow(*list, 0);
        QCOMPARE(QApplication::focusWidget(), list);
        // A Qt table moves from cell to cell on Tab by default; here it has to leave the list so
        // that the fields can be reached by keyboard.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(QApplication::focusWidget() != list);
        // Focus on something inside the list, such as its viewport, would not count as having
        // left.
        QVERIFY(!list->isAncestorOf(QApplication::focusWidget()));
    }

    void SelectedRowsInAscendingOrder() {
        CVorliskDlg dialog(Offline());
        for (const char* ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
            List(dialog, Device("IPCAMERA", ip));
        // The last row is selected first and row 0 added to it, so a result in order of selection
        // would come out the wrong way round. Row 1 stays unselected and must be missing.
        dialog.DeviceList()->selectRow(2);
        // Without Clear in the flags the earlier selection is kept, and Rows extends the one cell
        // to its whole row.
        dialog.DeviceList()->selectionModel()->select(
            dialog.DeviceList()->model()->index(0, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const auto rows = dialog.SelectedRows();
        QCOMPARE(rows.size(), size_t{2});
        QCOMPARE(rows[0].ip, QStringLiteral("10.0.0.1"));
        QCOMPARE(rows[1].ip, QStringLiteral("10.0.0.3"));
        QCOMPARE(rows[1].http_port, QStringLiteral("80"));
    }

    // The address rules are the core's (address_rules_test, ip_change_test): here one refused
    // address and one refused mask show the window's message box and send nothing.
    void InvalidAddressSendsNothing_data() {
        QTest::addColumn<QString>("new_ip");
        QTest::addColumn<QString>("mask");
        QTest::newRow("broadcast") << "192.168.1.255"
                                   << "255.255.255.0";
        QTest::newRow("mask with a gap") << "192.168.1.20"
                                         << "255.255.0.255";
    }
    void InvalidAddressSendsNothing() {
        QFETCH(QString, new_ip);
        QFETCH(QString, mask);
        LoopbackTarget target;
        CVorliskDlg dialog(SendingTo(target));
        Field(dialog, IDC_NEW_IP)->SetAddress(Address(new_ip.toLatin1()));
        Field(dialog, IDC_SUBNET_MASK)->SetAddress(Address(mask.toLatin1()));
        MessageBoxAnswer answer(QMessageBox::Ok);
        dialog.OnModifyIp();
        QCOMPARE(answer.text, QStringLiteral("Invalid IP address"));
        QCOMPARE(answer.title, ApplicationName());
        QCOMPARE(answer.format, Qt::PlainText);
        QCOMPARE(Field(dialog, IDC_GATEWAY)->Text(), QStringLiteral("0.0.0.0"));
        QVERIFY(target.Received().empty());
    }

    void CompletionIsShownAndSent() {
        LoopbackTarget target;
        CVorliskDlg dialog(SendingTo(target));
        Field(dialog, IDC_OLD_IP)->SetAddress(Address("192.168.1.10"));
        Field(dialog, IDC_NEW_IP)->SetAddress(Address("192.168.1.20"));
        dialog.OnModifyIp();
        // Empty fields are completed from the new IP by replacing its last octet with 1, and the
        // completed values are written back so that the user sees what was sent.
        QCOMPARE(Field(dialog, IDC_GATEWAY)->Text(), QStringLiteral("192.168.1.1"));
        QCOMPARE(Field(dialog, IDC_DNS)->Text(), QStringLiteral("192.168.1.1"));
        const auto datagrams = target.Received();
        QCOMPARE(datagrams.size(), size_t{4});  // A, A, B, B from the one socket
        for (const auto& datagram : datagrams) {
            // Each command has the same fixed length; the texts inside start at fixed offsets and
            // end with a zero byte.
            QCOMPARE(datagram.size(), size_t{256});
            QCOMPARE(datagram[12], uint8_t{3});
            // Offset 13 holds the old IP, 61 the new IP and 157 the gateway. These places are the
            // same in both forms of the command.
            QCOMPARE(TextAt(datagram, 13), std::string("192.168.1.10"));
            QCOMPARE(TextAt(datagram, 61), std::string("192.168.1.20"));
            QCOMPARE(TextAt(datagram, 157), std::string("192.168.1.1"));
        }
        // The two forms differ in their opening text. Both are 11 characters long, so with the
        // closing zero they fill bytes 0 to 11, right up to the value checked at byte 12.
        QCOMPARE(TextAt(datagrams[0], 0), std::string("kestrelwave"));
        QCOMPARE(TextAt(datagrams[3], 0), std::string("search....."));
    }

    // The question's answer decides what goes out (the segment rule is the core's).
    void SegmentWarning_data() {
        QTest::addColumn<QString>("new_ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("sent");
        QTest::newRow("cancel") << "10.0.0.20"
                                << "255.255.255.0"
                                << "192.168.1.1" << int(QMessageBox::Cancel) << 0;
        QTest::newRow("ok") << "10.0.0.20"
                            << "255.255.255.0"
                            << "192.168.1.1" << int(QMessageBox::Ok) << 4;
    }
    void SegmentWarning() {
        QFETCH(QString, new_ip);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(int, answer);
        QFETCH(int, sent);
        LoopbackTarget target;
        CVorliskDlg dialog(SendingTo(target));
        Field(dialog, IDC_NEW_IP)->SetAddress(Address(new_ip.toLatin1()));
        Field(dialog, IDC_SUBNET_MASK)->SetAddress(Address(mask.toLatin1()));
        Field(dialog, IDC_GATEWAY)->SetAddress(Address(gateway.toLatin1()));
        MessageBoxAnswer box(static_cast<QMessageBox::StandardButton>(answer));
        dialog.OnModifyIp();
        QCOMPARE(box.text, Tr(vorlisk::ui::TextId::kSegmentWarning));
        const auto datagrams = target.Received();
        QCOMPARE(static_cast<int>(datagrams.size()), sent);
        QCOMPARE(Field(dialog, IDC_DNS)->Text(),
                 sent ? new_ip.section('.', 0, 2) + ".1" : QStringLiteral("0.0.0.0"));
        for (const auto& datagram : datagrams)
            QCOMPARE(TextAt(datagram, 157), gateway.toStdString());
    }

    void DhcpFlagLayout() {
        LoopbackTarget target;
        CVorliskDlg dialog(SendingTo(target));
        Field(dialog, IDC_OLD_IP)->SetAddress(Address("192.168.1.10"));
        Field(dialog, IDC_NEW_IP)->SetAddress(Address("192.168.1.20"));
        static_cast<QCheckBox*>(dialog.Control(IDC_USE_DHCP))->setChecked(true);
        // setChecked does not emit clicked as a user's click would, so the handler is called here
        // to apply the new state to the fields.
        dialog.OnUseDhcp();
        QVERIFY(!Field(dialog, IDC_NEW_IP)->isEnabled());
        QVERIFY(!Field(dialog, IDC_GATEWAY)->isEnabled());
        // DNS stays open for input while the new IP and the gateway are locked.
        QVERIFY(Field(dialog, IDC_DNS)->isEnabled());
        dialog.OnModifyIp();
        const auto datagrams = target.Received();
        QCOMPARE(datagrams.size(), size_t{4});
        for (const auto& datagram : datagrams) {
            QCOMPARE(TextAt(datagram, 13), std::string("192.168.1.10"));
            // The last part of the datagram carries the switch; the old IP at 13 is still filled
            // so that the device can be recognised.
            QCOMPARE(datagram[253], uint8_t{1});
            for (size_t offset = 61; offset <= 252; ++offset)
                QCOMPARE(datagram[offset], uint8_t{0});
        }
    }

    void SoftModeSwitch_data() {
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<bool>("soft");
        // The switch counts only as the sole argument and letter for letter; the other rows each
        // break one part of this.
        QTest::newRow("exact") << QStringList{"-Soft"} << true;
        QTest::newRow("lower case") << QStringList{"-soft"} << false;
        QTest::newRow("trailing blank") << QStringList{"-Soft "} << false;
        QTest::newRow("slash") << QStringList{"/Soft"} << false;
        QTest::newRow("further argument") << QStringList{"-Soft", "x"} << false;
        QTest::newRow("empty") << QStringList{} << false;
    }
    void SoftModeSwitch() {
        QFETCH(QStringList, tail);
        QFETCH(bool, soft);
        QCOMPARE(CVorliskApp::IsSoftModeTail(tail), soft);
    }

    void CloseRequestNeedsSoftMode() {
        CVorliskDlg hard(Offline());
        hard.show();
        hard.OnCloseRequest();
        // Without soft mode the request is ignored altogether: the window stays and no shut-down
        // begins.
        QVERIFY(hard.isVisible());
        QVERIFY(!hard.ShutDownDone());
        DialogEnvironment environment = Offline();
        environment.soft_mode = true;
        CVorliskDlg soft(environment);
        soft.show();
        soft.OnCloseRequest();
        QVERIFY(!soft.isVisible());
        QVERIFY(soft.ShutDownDone());
    }

    // The close request arrives while the gateway question is open: the question is answered
    // with Cancel, so the IP change is never sent, and the window ends.
    void CloseRequestAnswersAnOpenQuestionWithCancel() {
        DialogEnvironment environment = Offline();
        environment.soft_mode = true;
        CVorliskDlg soft(environment);
        soft.show();
        // Starts from the fields as they stand, so the default mask is kept and only three
        // addresses change.
        vorlisk::ModifySettings fields = soft.ReadAddressFields();
        fields.old_ip = vorlisk::ParseDottedAddress(std::string_view("10.0.0.5"));
        fields.new_ip = vorlisk::ParseDottedAddress(std::string_view("10.0.0.6"));
        fields.gateway = vorlisk::ParseDottedAddress(std::string_view("192.168.9.1"));
        soft.WriteAddressFields(fields);
        const QString status_before = soft.StatusText();
        CloseRequestOnFirstBox close_request(soft);
        // Returns only after the box is gone, and by then the close request has been carried out
        // inside the box's event loop.
        soft.OnModifyIp();
        QVERIFY(close_request.asked);
        // An unchanged status line shows that the change was given up at the question and not
        // reported as sent.
        QCOMPARE(soft.StatusText(), status_before);
        QVERIFY(!soft.isVisible());
        QVERIFY(soft.ShutDownDone());
    }

    void ShutDownDropsQueuedReplies() {
        CVorliskDlg dialog(Offline());
        dialog.show();
        // Queue and not List, so that three replies are still waiting when the window closes.
        for (const char* ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
            Queue(dialog, Device("IPCAMERA", ip));
        dialog.close();
        QVERIFY(dialog.ShutDownDone());
        QCOMPARE(dialog.Replies().Size(), size_t{0});
        QCOMPARE(dialog.DeviceList()->rowCount(), 0);
        QVERIFY(!dialog.isVisible());
        dialog.ShutDown();                  // the second pass is harmless
        // Runs after the shut-down on purpose: a late notification must find the queue empty and
        // add no row.
        QCoreApplication::processEvents();  // notifications that were still posted
        QCOMPARE(dialog.DeviceList()->rowCount(), 0);
    }

    void CloseButtonShutsDown() {
        CVorliskDlg dialog(Offline());
        dialog.show();
        QTest::mouseClick(dialog.Control(IDC_CLOSE), Qt::LeftButton);
        QVERIFY(dialog.ShutDownDone());
        // The button ends the dialog through its accepting path, so the result is Accepted and not
        // the Rejected of a plain close.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
