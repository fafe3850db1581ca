// SPDX-License-Identifier: MIT
// Window messages on a real X server (run under Xvfb): the hand-off of selected rows to the
// client window, and the close request 6024 in and out of soft mode.
#include <poll.h>

#include <QFile>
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

    // The next window message, waiting at most `timeout`.
    std::optional<WindowMessage> Next(std::chrono::milliseconds timeout) {
        xcb_connection_t* connection = display_->Connection();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                auto message = vorlisk::x11::ReadWindowMessage(event, atom_);
                std::free(event);
                if (message)
                    return message;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left.count()));
        }
    }

  private:
    std::unique_ptr<vorlisk::x11::Display> display_;
    xcb_window_t window_ = 0;
    xcb_atom_t atom_ = 0;
};

DialogEnvironment Offline(const QString& config_path = QStringLiteral("/nonexistent/config.ini")) {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    environment.client_config_path = config_path;
    return environment;
}

void List(CVorliskDlg& dialog, const std::string& ip, uint32_t rtsp_port) {
    vorlisk::test::ReplyFields fields;
    fields.ip = ip;
    fields.rtsp_port = rtsp_port;
    auto reply = std::make_unique<vorlisk::DeviceReply>();
    reply->bytes = vorlisk::test::MakeReply(fields);
    dialog.Replies().Push(std::move(reply));
    dialog.AddDeviceFromQueue();
}

void Select(CSortListCtrl* list, int row) {
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

constexpr std::chrono::milliseconds kDelivery{5000};

}  // namespace

class X11MessagesTest : public QObject {
    Q_OBJECT

  private slots:
    void HandOffPostsSelectedRowsInOrder_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("title");
        QTest::newRow("default title")
            << QString() << QString::fromWCharArray(vorlisk::kDefaultClientTitle);
        QTest::newRow("configured title") << "[STRING]\nclient = \"Video Client\"\n"
                                          << "Video Client";
    }
    void HandOffPostsSelectedRowsInOrder() {
        QFETCH(QString, config);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString config_path = dir.filePath("config.ini");
        if (!config.isEmpty()) {
            QFile file(config_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(config.toUtf8());
        }
        ClientWindow client(title.toStdString());
        QVERIFY(client.Ready());
        CVorliskDlg dialog(Offline(config_path));
        List(dialog, "192.168.1.10", 554);
        List(dialog, "10.0.0.7", 555);
        List(dialog, "192.168.1.20", 556);
        Select(dialog.DeviceList(), 2);
        Select(dialog.DeviceList(), 0);

        dialog.OnBnClickedAdd();
        const auto first = client.Next(kDelivery);
        const auto second = client.Next(kDelivery);
        QVERIFY(first && second);
        QCOMPARE(first->message, vorlisk::kClientHandoffMessage);
        QCOMPARE(first->wparam, 0xC0A8010Au);  // 192, 168, 1, 10 from the most significant byte
        QCOMPARE(first->lparam, 554u << 8 | 3u << 4);
        QCOMPARE(second->wparam, 0xC0A80114u);
        QCOMPARE(second->lparam, 556u << 8 | 3u << 4);
    }

    void HandOffWithoutClientWindowIsSilent() {
        CVorliskDlg dialog(Offline());
        List(dialog, "192.168.1.10", 554);
        Select(dialog.DeviceList(), 0);
        dialog.OnBnClickedAdd();  // no window titled " Tarvo": nothing happens
        QVERIFY(dialog.isHidden());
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
        QVERIFY(sender->FindTopLevelWindow("Camrova") != XCB_WINDOW_NONE);
        const WindowMessage close_request{CVorliskDlg::WM_CLOSE_REQUEST, 0, 0};
        // One connection delivers in order: when the second window has closed, the first has
        // seen its message too.
        QVERIFY(sender->PostMessage(static_cast<xcb_window_t>(hard.winId()), close_request));
        QVERIFY(sender->PostMessage(static_cast<xcb_window_t>(soft.winId()), close_request));
        QTRY_VERIFY_WITH_TIMEOUT(soft.ShutDownDone(), 5000);
        QVERIFY(!soft.isVisible());
        QVERIFY(hard.isVisible());
        QVERIFY(!hard.ShutDownDone());
    }
};

QTEST_MAIN(X11MessagesTest)
#include "x11_messages_test.moc"
