// SPDX-License-Identifier: MIT
// The window on a real X screen (run by run_under_xvfb.sh on a 1366x768 screen, at the scale
// factor in QT_SCALE_FACTOR, in the language of LANGUAGE): it fits the screen, keeps at least 5
// list rows in view, and once enlarged to 1000x700 shows all nine columns; the row menu offers
// the hand-off, whose outcome the status line shows. Saves screenshots into VORLISK_ARTIFACTS.
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <optional>

#include "app/progress_dialog.h"
#include "app/qt_ui.h"
#include "app/tests/window_fixtures.h"
#include "app/translations.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/webapi/client_handoff.h"
#include "tools/devsim/tcp_service.h"
#include "ui/dialog_template.h"

namespace {

using window_test::AllColumnsShown;
using window_test::SaveScreenshot;
using window_test::VisibleListRows;

constexpr int kMinimumVisibleRows = 5;
const QSize kEnlarged(1000, 700);

const QStringList kSampleRows[] = {
    {"1", "IPCAMERA", "Lobby", "10.0.0.11", "80", "554", "00:11:22:33:44:01", "1", "0"},
    {"2", "DVS", "Gate", "10.0.0.12", "8080", "555", "00:11:22:33:44:02", "4", "0"},
    {"3", "NVR", "Recorder", "10.0.0.13", "80", "554", "00:11:22:33:44:03", "16", "0"},
    {"4", "DECODER", "Wall", "10.0.0.14", "81", "1554", "00:11:22:33:44:04", "1", "0"},
};

DialogEnvironment Offline() {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    return environment;
}

struct ShownWindow {
    ShownWindow() : dialog(Offline()) {
        for (const QStringList& row : kSampleRows) dialog.DeviceList()->AppendRow(row);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    QSize Available() const { return dialog.screen()->availableSize(); }
    CVorliskDlg dialog;
};

// "-scale-1.5", "-zh_CN": what sets this run apart from the plain one.
QString ScaleName() {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    const QString language = qEnvironmentVariable("LANGUAGE");
    return (scale == "1" ? QString() : "-scale-" + scale) +
           (language.isEmpty() ? QString() : "-" + language);
}

// The screen where `window` and `menu` lie, as the operator sees the menu open over the window.
void SaveScreenWithMenu(QWidget& window, const QMenu& menu, const QString& name) {
    const QString folder = qEnvironmentVariable("VORLISK_ARTIFACTS");
    if (folder.isEmpty())
        return;
    const QRect shown = window.frameGeometry().united(menu.geometry());
    const QPixmap screen =
        window.screen()->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
    const QString path = QDir(folder).filePath(name + ".png");
    QVERIFY2(screen.save(path, "PNG"), qPrintable(path));
}

QAction* ActionWithShortcut(const QMenu& menu, const QString& keys) {
    for (QAction* action : menu.actions())
        if (action->text().endsWith("\t" + keys))
            return action;
    return nullptr;
}

// Saves the upgrade's progress dialog as soon as it shows, then presses its Cancel.
class ProgressShot : public QObject {
  public:
    ProgressShot() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressShot() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool taken = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<CTaskDialog*>(watched);
        if (dialog && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this, [this, dialog] { ShootAndCancel(dialog); }, Qt::QueuedConnection);
        return false;
    }

  private:
    void ShootAndCancel(CTaskDialog* dialog) {
        SaveScreenshot(*dialog, "upgrade-progress" + ScaleName());
        taken = true;
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }
};

}  // namespace

class WindowScreenTest : public QObject {
    Q_OBJECT

  private slots:
    // The system locale's language, as the program chooses it without a setting.
    void initTestCase() { translations_.emplace(QString()); }

    void OpensWithinTheScreenAndKeepsRowsInView() {
        ShownWindow window;
        CVorliskDlg& dialog = window.dialog;
        QCOMPARE(dialog.minimumSize(), SmallestWindowSize(window.Available()));
        QCOMPARE(dialog.size(),
                 FirstWindowSize(window.Available(),
                                 dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        QCoreApplication::sendPostedEvents();
        QVERIFY2(VisibleListRows(dialog) >= kMinimumVisibleRows,
                 qPrintable(QString::number(VisibleListRows(dialog))));
        // Only a screen lower than the template makes the content scroll, and then only upright.
        const QSize full = TemplatePixels();
        const bool too_low = window.Available().height() < full.height();
        const int vertical_bar =
            too_low ? dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        QCOMPARE(dialog.ContentArea()->verticalScrollBar()->maximum() > 0, too_low);
        QCOMPARE(dialog.ContentArea()->horizontalScrollBar()->maximum() > 0,
                 window.Available().width() < full.width() + vertical_bar);
        SaveScreenshot(dialog, "window-template" + ScaleName());
    }

    void EnlargedShowsAllNineColumns() {
        ShownWindow window;
        if (window.Available().boundedTo(kEnlarged) != kEnlarged)
            QSKIP("the screen is smaller than 1000x700 at this scale");
        window.dialog.resize(kEnlarged);
        QCoreApplication::sendPostedEvents();
        QVERIFY(AllColumnsShown(window.dialog));
        QVERIFY(!window.dialog.DeviceList()->horizontalScrollBar()->isVisible());
        SaveScreenshot(window.dialog, "window-1000x700" + ScaleName());
    }

    // "Send to client program" over a row of two selected: first with no client window open,
    // then with a window of the default title standing in for the client program.
    void RowMenuSendsToTheClientAndTheStatusLineSaysSo() {
        ShownWindow window;
        CVorliskDlg& dialog = window.dialog;
        CSortListCtrl* list = dialog.DeviceList();
        for (int row : {0, 2})
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QMenu menu;
        dialog.FillDeviceListMenu(menu, 0);
        QAction* send = ActionWithShortcut(menu, "Ctrl+Enter");
        QVERIFY(send);
        menu.popup(
            list->viewport()->mapToGlobal(list->visualRect(list->model()->index(0, 2)).center()));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(send);
        menu.repaint();  // the highlight is drawn before the screen is read
        SaveScreenWithMenu(dialog, menu, "row-menu-send-to-client" + ScaleName());
        menu.hide();

        const QString tarvo = QString::fromWCharArray(vorlisk::kDefaultClientTitle);
        send->trigger();
        const QString none = dialog.StatusText();
        QVERIFY2(none.contains(tarvo), qPrintable(none));
        SaveScreenshot(dialog, "status-no-client-window" + ScaleName());

        QWidget client;
        client.setWindowTitle(tarvo);
        client.resize(160, 40);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        send->trigger();
        const QString sent = dialog.StatusText();
        QVERIFY2(sent.contains(tarvo) && sent.contains('2') && sent != none, qPrintable(sent));
        SaveScreenshot(dialog, "status-sent-to-client" + ScaleName());
    }

    // A device that never answers the upgrade command keeps the progress dialog up.
    void UpgradeProgressShowsTheDeviceAndBothBars() {
        vorlisk::devsim::SimDevice silent;
        silent.ip = "127.0.0.1";
        silent.http_port = 0;  // a free port of its own
        silent.upgrade_fault = "silent";
        vorlisk::devsim::DeviceRegistry registry({silent});
        const auto service = vorlisk::devsim::StartTcpService(registry, "127.0.0.1");
        QVERIFY(service);
        const uint32_t port = registry.With([](auto& devices) { return devices[0].http_port; });
        QTemporaryDir folder;
        const QString package = folder.filePath("camera.package");
        std::ofstream(package.toStdString(), std::ios::binary) << std::string(5000, 'f');

        DialogEnvironment environment = Offline();
        environment.choose_package_file = [&](QWidget*) { return package; };
        CVorliskDlg dialog(environment);
        dialog.DeviceList()->AppendRow(window_test::RowTexts("127.0.0.1", QString::number(port)));
        dialog.DeviceList()->selectRow(0);
        dialog.show();
        dialog.OnBnClickedAddFile();
        window_test::ModalAnswers answers;
        ProgressShot shot;
        dialog.OnBnClickedUpgrade();
        QVERIFY(shot.taken);
        QCOMPARE(answers.messages.size(), 2);
    }

  private:
    std::optional<CTranslations> translations_;
};

QTEST_MAIN(WindowScreenTest)
#include "window_screen_test.moc"
