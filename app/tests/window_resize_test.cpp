// SPDX-License-Identifier: MIT
// The window's size offscreen: it opens at its template size, grows by its size grip with the
// list and the controls below it, scrolls when smaller than its template, and remembers its size
// and column widths across a close.
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>

#include "app/qt_ui.h"
#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "ui/columns.h"
#include "ui/dialog_template.h"

using namespace vorlisk::ui;

namespace {

using window_test::AllColumnsShown;
using window_test::VisibleListRows;

const QSize kTemplateSize(704, 613);
const QSize kEnlarged(1000, 700);
// 1000 - 704 and 700 - 613, so 296 pixels wider and 87 higher; the expected places below are built
// from these two numbers.
const QSize kGrowth = kEnlarged - kTemplateSize;

// The empty address list leaves the dialog without a local address to search from, and the caller
// picks the profile so that a test can open the same one twice.
DialogEnvironment Offline(const QString& profile_path) {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = profile_path;
    return environment;
}

// A window whose profile lives in a folder of its own.
struct ShownWindow {
    // show() only asks for the window. The wait lets the platform expose it before a test reads
    // places or sends mouse events.
    ShownWindow() : dialog(Offline(dir.filePath("vorlisk.ini"))) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    QRect Place(int id) const { return dialog.Control(id)->geometry(); }
    // Declared before the dialog on purpose: members are built in this order, so the folder exists
    // when the profile path is formed, and it is removed only after the dialog has been destroyed.
    QTemporaryDir dir;
    CVorliskDlg dialog;
};

// Looks the control up by id in the template and converts its dialog units to pixels. An id the
// template does not hold gives a null rectangle, so a mistyped id shows up as a failed comparison.
QRect TemplatePlace(int id) {
    for (const TemplateControl& control : DialogTemplate())
        if (control.id == id)
            return ToQRect(DialogUnitsToPixels(control.units));
    return {};
}

// Presses at the centre of the widget and covers the whole distance in a single move, with the
// button held until the release. Positions are relative to the widget itself.
void Drag(QWidget* widget, const QPoint& by) {
    const QPoint from = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + by);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
}

}  // namespace

// Expected places are derived from the dialog template rather than written out, so a changed
// template moves them too. Only the window sizes are fixed numbers, and kTemplateSize must then be
// changed by hand.
class WindowResizeTest : public QObject {
    Q_OBJECT

  private slots:
    void OpensAtTemplateSizeWhereTheColumnsNeedScrolling() {
        ShownWindow window;
        QCOMPARE(window.dialog.size(), kTemplateSize);
        QCOMPARE(window.Place(IDC_DEVICE_LIST), TemplatePlace(IDC_DEVICE_LIST));
        QCOMPARE(window.dialog.DeviceList()->columnWidth(6), 150);
        QVERIFY(!AllColumnsShown(window.dialog));
        QVERIFY(window.dialog.SizeGrip()->isVisible());
        // Both rectangles are in the dialog's coordinates, so equal corners mean that the grip
        // sits flush in the window's corner.
        QCOMPARE(window.dialog.SizeGrip()->geometry().bottomRight(),
                 window.dialog.rect().bottomRight());
    }

    // Each control's place after the window has grown by kGrowth.
    void EnlargedWindowGrowsTheListAndMovesWhatIsBelowIt_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QRect>("expected");
        const QRect list = TemplatePlace(IDC_DEVICE_LIST);
        // adjusted() moves only the right and bottom edges here: the top left corner stays and the
        // list takes up the full 296 by 87 pixels.
        QTest::newRow("list grows")
            << int(IDC_DEVICE_LIST) << list.adjusted(0, 0, kGrowth.width(), kGrowth.height());
        QTest::newRow("title stays") << int(IDC_TITLE) << TemplatePlace(IDC_TITLE);
        // Two steps: the line first moves down by 87 pixels at its old size, then its right edge
        // alone goes out by 296.
        QTest::newRow("status line follows the bottom and widens")
            << int(IDC_STATUS)
            << TemplatePlace(IDC_STATUS)
                   .translated(0, kGrowth.height())
                   .adjusted(0, 0, kGrowth.width(), 0);
        QTest::newRow("close button keeps to the right")
            << int(IDC_CLOSE) << TemplatePlace(IDC_CLOSE).translated(kGrowth.width(), 0);
        // These controls lie below the list, so they move down by 87 pixels and keep their left
        // edge and size. 1013 is the "Old IP" label, which has to move along with its field.
        for (int id : {int(IDC_SEARCH), int(IDC_OLD_IP), int(IDC_MODIFY_IP), int(IDC_UPGRADE),
                       int(IDC_P2P_SAVE), 1013})
            QTest::newRow(qPrintable(QString("%1 follows the list's bottom").arg(id)))
                << id << TemplatePlace(id).translated(0, kGrowth.height());
    }
    void EnlargedWindowGrowsTheListAndMovesWhatIsBelowIt() {
        QFETCH(int, id);
        QFETCH(QRect, expected);
        ShownWindow window;
        window.dialog.resize(kEnlarged);
        QCOMPARE(window.Place(id), expected);
    }

    void EnlargedWindowShowsAllNineColumns() {
        ShownWindow window;
        window.dialog.resize(kEnlarged);
        QCoreApplication::sendPostedEvents();  // scroll bars show or hide on a queued call
        QVERIFY(AllColumnsShown(window.dialog));
        QVERIFY(!window.dialog.DeviceList()->horizontalScrollBar()->isVisible());
        QVERIFY(!window.dialog.ContentArea()->horizontalScrollBar()->isVisible());
        QVERIFY(!window.dialog.ContentArea()->verticalScrollBar()->isVisible());
        // The gap between the button and the right edge must be the same as in the template.
        // right() is the last pixel inside a rectangle, hence the two "- 1": at width 1000 the
        // button's right edge is 999 - (703 - r), which is the template's r plus 296.
        QCOMPARE(window.dialog.Control(IDC_CLOSE)->geometry().right(),
                 window.dialog.width() - 1 -
                     (kTemplateSize.width() - 1 - TemplatePlace(IDC_CLOSE).right()));
    }

    void SizeGripEnlargesTheWindow() {
        ShownWindow window;
        window.dialog.move(0, 0);  // the grip keeps the window on the screen
        // Ends at 784x643. The 30 pixels of height must reach the layout as well, which the Search
        // button's place shows.
        Drag(window.dialog.SizeGrip(), QPoint(80, 30));
        QCOMPARE(window.dialog.size(), kTemplateSize + QSize(80, 30));
        QCOMPARE(window.Place(IDC_SEARCH), TemplatePlace(IDC_SEARCH).translated(0, 30));
    }

    void SizeGripStopsAtTheSmallestSize() {
        ShownWindow window;
        // The window opens at its template size, so an inward drag has to be held back by the
        // minimum size. The expected value comes from the function and not from kTemplateSize
        // because a low screen lowers the minimum.
        Drag(window.dialog.SizeGrip(), QPoint(-200, -200));
        QCOMPARE(window.dialog.size(), SmallestWindowSize(window.dialog.screen()->availableSize()));
    }

    // As on a screen smaller than the template: the content keeps its template layout and scrolls.
    void SmallerThanTheTemplateTheContentScrolls() {
        ShownWindow window;
        // Without lifting the minimum first, Qt would bound the resize below and the window would
        // never get smaller than its template.
        window.dialog.setMinimumSize(0, 0);
        window.dialog.resize(600, 360);
        QCOMPARE(window.Place(IDC_DEVICE_LIST), TemplatePlace(IDC_DEVICE_LIST));
        QScrollArea* area = window.dialog.ContentArea();
        // A maximum above 0 means that the content is larger than its view in that direction. This
        // holds whether or not the bar has been shown yet, so no posted events are needed.
        QCOMPARE(area->verticalScrollBar()->maximum() > 0, true);
        QCOMPARE(area->horizontalScrollBar()->maximum() > 0, true);
        QVERIFY2(VisibleListRows(window.dialog) >= 5,
                 qPrintable(QString::number(VisibleListRows(window.dialog))));
        // The button follows the window's edge and not the scrolled content: at width 600 it
        // stands 104 pixels further left than in the template.
        QCOMPARE(window.dialog.Control(IDC_CLOSE)->geometry().right(),
                 window.dialog.width() - 1 -
                     (kTemplateSize.width() - 1 - TemplatePlace(IDC_CLOSE).right()));
    }

    void SmallestSizeIsTheTemplateOrTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("smallest");
        // Each direction is cut on its own to the smaller of template and screen: 911x512 keeps
        // the width of 704 and loses height, while 683x384 is below the template both ways and is
        // taken whole.
        QTest::newRow("large screen") << QSize(1920, 1080) << kTemplateSize;
        QTest::newRow("1366x768 at scale 1.5") << QSize(911, 512) << QSize(704, 512);
        QTest::newRow("1366x768 at scale 2") << QSize(683, 384) << QSize(683, 384);
    }
    void SmallestSizeIsTheTemplateOrTheScreen() {
        QFETCH(QSize, available);
        QFETCH(QSize, smallest);
        QCOMPARE(SmallestWindowSize(available), smallest);
    }

    // Where the screen cuts the height, the first size leaves room for the vertical scroll bar.
    void FirstSizeMakesRoomForAScrollBar_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("first");
        QTest::newRow("large screen") << QSize(1920, 1080) << kTemplateSize;
        // The height is cut to 512, so a vertical bar appears and takes 15 pixels of width. The
        // window opens at 719 so that the content keeps its 704.
        QTest::newRow("too low") << QSize(911, 512) << QSize(704 + 15, 512);
        // Both directions are already cut to the screen, so there is no room left to add for
        // either bar.
        QTest::newRow("too low and narrow") << QSize(683, 384) << QSize(683, 384);
        // The same rule the other way round: a cut width brings a horizontal bar, and the height
        // grows from 613 to 628.
        QTest::newRow("too narrow") << QSize(700, 1000) << QSize(700, 613 + 15);
    }
    void FirstSizeMakesRoomForAScrollBar() {
        QFETCH(QSize, available);
        QFETCH(QSize, first);
        QCOMPARE(FirstWindowSize(available, 15), first);
    }

    void SizeAndColumnWidthsAreRememberedOnClose() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("vorlisk.ini");
        {
            CVorliskDlg dialog(Offline(profile));
            dialog.show();
            // Above the template size in both directions, so the minimum does not change it and
            // the saved numbers are the ones set here.
            dialog.resize(760, 640);
            dialog.DeviceList()->setColumnWidth(2, 140);
            dialog.close();
        }
        // Read after the block has destroyed the first dialog, so the values come from the file
        // and not from a live window.
        QSettings saved(profile, QSettings::IniFormat);
        QCOMPARE(saved.value("Window/Width").toInt(), 760);
        QCOMPARE(saved.value("Window/Height").toInt(), 640);
        CVorliskDlg reopened(Offline(profile));
        // The second dialog is not shown: size and widths must be restored by its constructor.
        QCOMPARE(reopened.size(), QSize(760, 640));
        QCOMPARE(reopened.DeviceList()->columnWidth(2), 140);
        QCOMPARE(reopened.DeviceList()->columnWidth(1), 150);
        // Ten widths are kept even while the Firmware column is hidden.
        QCOMPARE(reopened.DeviceList()->ColumnWidths().size(), 10u);
    }

    // A profile saved before the Firmware column: its nine widths hold, the tenth column gets
    // its own; the next save writes all ten.
    void NineSavedWidthsOfAnEarlierProfileStillApply() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("vorlisk.ini");
        {
            // The block closes the file, which flushes it, before the dialog reads the profile.
            QFile file(profile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 9 columns: 50 150 140 100 80 80 150 80 90, as an earlier version saved them.
            file.write(
                "[ListCtrls]\n1000="
                "JAAAAAAACDAAAAAAGJAAAAAAMIAAAAAAEGAAAAAAAFAAAAAAAFAAAAAAGJAAAAAAAFAAAAAAKFAAAAAA"
                "\n");
        }
        {
            CVorliskDlg dialog(Offline(profile));
            QCOMPARE(dialog.DeviceList()->columnWidth(2), 140);
            // The old entry has no tenth width, so the last one must fall back to the column's own
            // width in the table.
            QCOMPARE(dialog.DeviceList()->ColumnWidths().back(),
                     vorlisk::ui::kColumns[vorlisk::ui::kColumnFirmware].width);
            // Closing the window is what writes the profile, so this pass replaces the nine-column
            // entry with a new one.
            dialog.show();
            dialog.close();
        }
        CVorliskDlg reopened(Offline(profile));
        QCOMPARE(reopened.DeviceList()->columnWidth(2), 140);
        // Only the start of the entry is compared; the reopened dialog above has already shown
        // that the widths themselves survive the rewrite.
        QCOMPARE(
            QSettings(profile, QSettings::IniFormat).value("ListCtrls/1000").toString().left(8),
            QStringLiteral("KAAAAAAA"));
    }

    void ASavedSizeBelowTheSmallestOpensAtTheSmallest() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("vorlisk.ini");
        {
            // QSettings writes its pending values when it is destroyed, so the block has to end
            // before the dialog opens the same file.
            QSettings saved(profile, QSettings::IniFormat);
            saved.setValue("Window/Width", 100);
            saved.setValue("Window/Height", 80);
        }
        CVorliskDlg dialog(Offline(profile));
        QCOMPARE(dialog.size(), SmallestWindowSize(dialog.screen()->availableSize()));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// code has to be included after it.
QTEST_MAIN(WindowResizeTest)
#include "window_resize_test.moc"
