// SPDX-License-Identifier: MIT
// Window messages on a real X server (run under Xvfb): the hand-off of selected rows to the
// client window from the Add button, the row menu and Ctrl+Enter, with config.ini of every
// kind, and what the status line says; the close request 6024 in and out of soft mode, and the
// window's silence on client messages it does not know.
#include <poll.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "app/x11_messages.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/tests/reply_fixture.h"
#include "core/webapi/client_handoff.h"

namespace {

using vorlisk::x11::WindowMessage;

// A top-level window of the test's own, standing in for the client program.
class ClientWindow {
  public:
    explicit ClientWindow(const std::string& title) : display_(vorlisk::x11::Display::Open()) {
        if (!display_)
            return;
        xcb_connection_t* connection = display_->Connection();
        window_ = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, display_->Root(), 0, 0, 10, 10,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
        xcb_map_window(connection, window_);
        // A round trip: the server has made the window before another connection looks for it.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        atom_ = vorlisk::x11::InternAtom(connection, vorlisk::x11::kMessageAtomName);
    }
    bool Ready() const { return display_ && window_ != 0; }
    xcb_window_t Id() const { return window_; }

    // The next window message, waiting at most `timeout`.
    std::optional<WindowMessage> Next(std::chrono::milliseconds timeout) {
        xcb_connection_t* connection = display_->Connection();
        // Fixed once, so events that are not window messages can wake the loop without extending
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // The queue is emptied before sleeping, because xcb may already have read events from
            // the socket while waiting for a reply. The descriptor would then show nothing to
            // read, and poll would sleep although a message is there. When two messages arrive
            // together, the second stays queued for the next call.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                auto message = vorlisk::x11::ReadWindowMessage(event, atom_);
                // xcb hands over a malloc'ed event; it is freed here so that both the return and
                // the next turn of the loop release it.
                std::free(event);
                if (message)
                    return message;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Less than a millisecond left rounds to 0 and ends the wait. A negative value must
            // not reach poll, which would take it as no limit.
            if (left.count() <= 0)
                return std::nullopt;
            // The result of poll is not needed: after readiness, a timeout or a signal, the loop
            // looks at the queue and then at the clock.
            pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left.count()));
        }
    }

  private:
    std::unique_ptr<vorlisk::x11::Display> display_;
    xcb_window_t window_ = 0;
    xcb_atom_t atom_ = 0;
};

// By default the client configuration names a path that does not exist, so the client title is the
// built-in one; a test that wants another passes its own file. The address list is empty, so no
// interface of the test machine is offered.
DialogEnvironment Offline(const QString& config_path = QStringLiteral("/nonexistent/config.ini")) {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    environment.client_config_path = config_path;
    return environment;
}

// Puts a made-up reply through the dialog's own reply queue, which takes ownership of it, and has
// the dialog take it out at once. The tests select by row number right afterwards, so the rows
// stand in the order of these calls.
void List(CVorliskDlg& dialog, const std::string& ip, uint32_t rtsp_port) {
    vorlisk::test::ReplyFields fields;
    fields.ip = ip;
    fields.rtsp_port = rtsp_port;
    auto reply = std::make_unique<vorlisk::DeviceReply>();
    reply->bytes = vorlisk::test::MakeReply(fields);
    dialog.Replies().Push(std::move(reply));
    dialog.AddDeviceFromQueue();
}

// Adds to the selection, as Select without Clear keeps the rows chosen before. Rows widens the
// index in column 0 to the whole row.
void Select(CSortListCtrl* list, int row) {
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// An upper limit, not a delay: Next() returns as soon as a message is there.
constexpr std::chrono::milliseconds kDelivery{5000};

// Rows 192.168.1.10, 10.0.0.7 and 192.168.1.20 (RTSP ports 554 to 556), the first and last
// selected.
void ListThreeSelectTwo(CVorliskDlg& dialog) {
    List(dialog, "192.168.1.10", 554);
    List(dialog, "10.0.0.7", 555);
    List(dialog, "192.168.1.20", 556);
    Select(dialog.DeviceList(), 2);
    Select(dialog.DeviceList(), 0);
}

// The hand-off of ListThreeSelectTwo's rows: the upper row first.
void ExpectTheTwoSelectedRows(ClientWindow& client) {
    const auto first = client.Next(kDelivery);
    const auto second = client.Next(kDelivery);
    QVERIFY(first && second);
    QCOMPARE(first->message, vorlisk::kClientHandoffMessage);
    QCOMPARE(first->wparam, 0xC0A8010Au);  // 192, 168, 1, 10 from the most significant byte
    QCOMPARE(first->lparam, 554u << 8 | 3u << 4);
    QCOMPARE(second->wparam, 0xC0A80114u);
    QCOMPARE(second->lparam, 556u << 8 | 3u << 4);
}

// A config.ini at `path` of the `kind` named: none (empty), "file" naming "Video Client", or a
// "directory", "fifo" or 1 MiB "large" file.
bool MakeConfig(const QString& kind, const QString& path) {
    const QByteArray titled = "[STRING]\nclient = \"Video Client\"\n";
    if (kind.isEmpty())
        return true;
    if (kind == "directory")
        return QDir().mkdir(path);
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes =
        kind == "large" ? titled + QByteArray(1024 * 1024 - titled.size(), '\n') : titled;
    return file.write(bytes) == bytes.size();
}

QAction* FindAction(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Ctrl+Enter in the device list of the shown, active window, as the operator presses it.
void PressCtrlEnter(CVorliskDlg& dialog) {
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.DeviceList()->setFocus();
    QTest::keyClick(dialog.DeviceList(), Qt::Key_Return, Qt::ControlModifier);
}

// The next top-level window mapped on the display of `display`, whose root it watches; waits
// at most `timeout`.
xcb_window_t NextMappedTopLevel(vorlisk::x11::Display& display, std::chrono::milliseconds timeout) {
    xcb_connection_t* connection = display.Connection();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The id is copied out before the event is freed. Other events about the root's
            // children, such as creation or a move, leave it at none and are dropped.
            xcb_window_t mapped = XCB_WINDOW_NONE;
            // The top bit marks events made by SendEvent; masking it off lets the type compare
            // equal either way.
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY)
                mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (mapped != XCB_WINDOW_NONE)
                return mapped;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return XCB_WINDOW_NONE;
        pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()));
    }
}

// Substructure events on the root report its direct children, which are the top-level windows.
// Call this before starting the program that is to be seen: the round trip at the end makes sure
// the server has the mask by then, so a quick first map is not missed.
void WatchTopLevelWindows(const vorlisk::x11::Display& display) {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.Connection(), display.Root(), XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(display.Connection(),
                                        xcb_get_input_focus(display.Connection()), nullptr));
}

// A client message of type `type` to `window`, queued without a flush.
void QueueClientMessage(const vorlisk::x11::Display& display, xcb_window_t window, xcb_atom_t type,
                        uint32_t first_word) {
    // Zeroed, so the four data words after the first are sent as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = first_word;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    xcb_send_event(display.Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

class X11MessagesTest : public QObject {
    Q_OBJECT

  private slots:
    // config.ini as the operator wrote it, or as something the reader must not take: each of
    // the last three names "Video Client" too, so only the default title shows they were
    // refused rather than read.
    void HandOffPostsSelectedRowsInOrder_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("title");
        const QString tarvo = QString::fromWCharArray(vorlisk::kDefaultClientTitle);
        QTest::newRow("default title") << QString() << tarvo;
        QTest::newRow("configured title") << "file"
                                          << "Video Client";
        QTest::newRow("config.ini a directory") << "directory" << tarvo;
        QTest::newRow("config.ini a FIFO") << "fifo" << tarvo;
        QTest::newRow("config.ini of 1 MiB") << "large" << tarvo;
    }
    void HandOffPostsSelectedRowsInOrder() {
        QFETCH(QString, config);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString config_path = dir.filePath("config.ini");
        QVERIFY(MakeConfig(config, config_path));
        ClientWindow client(title.toStdString());
        QVERIFY(client.Ready());
        CVorliskDlg dialog(Offline(config_path));
        ListThreeSelectTwo(dialog);

        dialog.OnBnClickedAdd();
        ExpectTheTwoSelectedRows(client);
        QCOMPARE(dialog.StatusText(), QStringLiteral("2 devices sent to \"%1\"").arg(title));
    }

    // The row menu's entry and Ctrl+Enter do what the hidden Add button does.
    void EveryWayToStartTheHandOffSendsTheSelectedRows_data() {
        QTest::addColumn<bool>("by_keys");
        QTest::newRow("row menu") << false;
        QTest::newRow("Ctrl+Enter") << true;
    }
    void EveryWayToStartTheHandOffSendsTheSelectedRows() {
        QFETCH(bool, by_keys);
        ClientWindow client(" Tarvo");
        QVERIFY(client.Ready());
        CVorliskDlg dialog(Offline());
        ListThreeSelectTwo(dialog);
        if (by_keys) {
            PressCtrlEnter(dialog);
        } else {
            QMenu menu;
            dialog.FillDeviceListMenu(menu, 0);
            QAction* send = FindAction(menu, "Send to client program\tCtrl+Enter");
            QVERIFY(send);
            send->trigger();
        }
        ExpectTheTwoSelectedRows(client);
        QCOMPARE(dialog.StatusText(), QStringLiteral("2 devices sent to \" Tarvo\""));
    }

    void HandOffWithoutClientWindowSaysSo() {
        CVorliskDlg dialog(Offline());
        List(dialog, "192.168.1.10", 554);
        Select(dialog.DeviceList(), 0);
        dialog.OnBnClickedAdd();  // no window titled " Tarvo"
        QCOMPARE(
            dialog.StatusText(),
            QStringLiteral("No window titled \" Tarvo\" is open: start the client program first"));
        QVERIFY(dialog.isHidden());
    }

    void CtrlEnterWithoutARowSaysSo() {
        ClientWindow client(" Tarvo");
        QVERIFY(client.Ready());
        CVorliskDlg dialog(Offline());
        List(dialog, "192.168.1.10", 554);
        PressCtrlEnter(dialog);
        QCOMPARE(dialog.StatusText(),
                 QStringLiteral("Select the devices to send to the client program first"));
        // Our own message after it comes first: nothing was posted before it.
        auto self = vorlisk::x11::Display::Open();
        QVERIFY(self);
        QVERIFY(self->PostMessage(client.Id(), {1, 2, 3}));
        const auto first = client.Next(kDelivery);
        QVERIFY(first);
        QCOMPARE(first->message, 1u);
    }

    void CloseRequestEndsOnlyASoftModeWindow() {
        CVorliskDlg hard(Offline());
        DialogEnvironment soft_environment = Offline();
        soft_environment.soft_mode = true;
        CVorliskDlg soft(soft_environment);
        hard.show();
        soft.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hard));
        QVERIFY(QTest::qWaitForWindowExposed(&soft));

        auto sender = vorlisk::x11::Display::Open();
        QVERIFY(sender);
        // Shows only that a window of this title can be found from a second connection; the
        // requests below are addressed by window id.
        QVERIFY(sender->FindTopLevelWindow("Camrova") != XCB_WINDOW_NONE);
        const WindowMessage close_request{CVorliskDlg::WM_CLOSE_REQUEST, 0, 0};
        // One connection delivers in order: when the second window has closed, the first has
        // seen its message too.
        QVERIFY(sender->PostMessage(static_cast<xcb_window_t>(hard.winId()), close_request));
        QVERIFY(sender->PostMessage(static_cast<xcb_window_t>(soft.winId()), close_request));
        // The wait runs the event loop, which lets both dialogs, living in this process, read
        // their messages.
        QTRY_VERIFY_WITH_TIMEOUT(soft.ShutDownDone(), 5000);
        QVERIFY(!soft.isVisible());
        // By now the hard window has had its request too, so being still visible means it ignored
        // it.
        QVERIFY(hard.isVisible());
        QVERIFY(!hard.ShutDownDone());
    }

    // Messages of a type Qt does not know, and ours with a number the window does not handle,
    // reach the trace channel only: with it off, standard error stays empty.
    void UnknownClientMessagesLeaveStandardErrorQuiet_data() {
        QTest::addColumn<bool>("trace");
        QTest::newRow("trace off") << false;
        QTest::newRow("trace on") << true;
    }
    void UnknownClientMessagesLeaveStandardErrorQuiet() {
        QFETCH(bool, trace);
        constexpr int kMessages = 5000;
        auto display = vorlisk::x11::Display::Open();
        QVERIFY(display);
        // Before the program starts, so that its first window cannot be mapped unseen.
        WatchTopLevelWindows(*display);
        QTemporaryDir config;
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An empty folder keeps the settings of whoever runs the test out of the child process.
        environment.insert("XDG_CONFIG_HOME", config.path());
        // Set to "0" rather than left out, so a value inherited from the shell cannot turn the
        // trace on.
        environment.insert("VORLISK_TRACE", trace ? "1" : "0");
        window.setProcessEnvironment(environment);
        // A separate process, so that its standard error can be read whole. Soft mode lets the
        // last message end it.
        window.start(VORLISK_WINDOW_PROGRAM, {"-Soft"});
        QVERIFY(window.waitForStarted());
        // Takes the first window mapped by anyone, so nothing else may open one on this display
        // meanwhile.
        const xcb_window_t target = NextMappedTopLevel(*display, std::chrono::seconds(30));
        QVERIFY(target != XCB_WINDOW_NONE);

        const xcb_atom_t unknown =
            vorlisk::x11::InternAtom(display->Connection(), "VORLISK_TEST_UNKNOWN_MESSAGE");
        const xcb_atom_t ours =
            vorlisk::x11::InternAtom(display->Connection(), vorlisk::x11::kMessageAtomName);
        // Every tenth message, from i = 0 on, is ours with the number 1234: 500 of the 5000. The
        // other 4500 have the unknown type.
        for (int i = 0; i < kMessages; ++i)
            QueueClientMessage(*display, target, i % 10 == 0 ? ours : unknown,
                               i % 10 == 0 ? 1234u : 0u);
        // One connection delivers in order: the window closes after it has read all of them.
        QueueClientMessage(*display, target, ours, CVorliskDlg::WM_CLOSE_REQUEST);
        // Without it the last messages, the close request among them, could stay in the output
        // buffer and the program would never end.
        xcb_flush(display->Connection());
        QVERIFY(window.waitForFinished(60000));
        const QString errors = QString::fromUtf8(window.readAllStandardError());
        // How it ended and what it said last, should it not end well.
        QVERIFY2(window.exitStatus() == QProcess::NormalExit && window.exitCode() == 0,
                 qPrintable(QStringLiteral("exit code %1%2; standard error ends: %3")
                                .arg(window.exitCode())
                                .arg(window.exitStatus() == QProcess::CrashExit
                                         ? QStringLiteral(" (crashed)")
                                         : QString())
                                .arg(errors.right(600))));
        // The type's name marks one trace line per unknown message: 5000 - 500 = 4500 expected.
        // Ours have another type name and are not counted.
        const int unhandled = errors.count(QStringLiteral("VORLISK_TEST_UNKNOWN_MESSAGE"));
        if (trace) {
            QCOMPARE(unhandled, kMessages - kMessages / 10);
        } else {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.left(400)));
        }
    }
};

QTEST_MAIN(X11MessagesTest)
#include "x11_messages_test.moc"
