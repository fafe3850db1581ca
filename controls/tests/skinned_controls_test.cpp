// SPDX-License-Identifier: MIT
// The bitmap button's picture choice and the coloured label's colours.
#include <QApplication>
#include <QTest>

#include "controls/bit_button_vx.h"
#include "controls/color_static.h"

namespace {

// Drives the button and the label without showing either, and checks what they report about
// themselves: the chosen picture, its origin, the hover flag and the colours. Picture makes 20 by
// 20 pixmaps of a single colour, so a test can supply some states and leave others null. Enter,
// leave and focus events go through sendEvent, which delivers them before it returns, so the
// checks can follow at once. Each test builds its own widget and shares no state with the others.
QPixmap Picture(Qt::GlobalColor colour) {
    QPixmap picture(20, 20);
    picture.fill(colour);
    return picture;
}

}  // namespace

class SkinnedControlsTest : public QObject {
    Q_OBJECT

  private slots:
    void OnlyNormalPicture() {
        CBitButtonVx button;
        QVERIFY(button.SetBitmaps(Picture(Qt::red)));
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kNormal);
        QCOMPARE(button.BitmapOrigin(), QPoint(0, 0));
        button.setDown(true);  // pressed without a pressed picture: shifted by one pixel
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kNormal);
        QCOMPARE(button.BitmapOrigin(), QPoint(1, 1));
        button.setDown(false);
        button.setEnabled(false);
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kNormal);
        QCOMPARE(button.BitmapOrigin(), QPoint(0, 0));
    }

    // With all three pictures present the choice follows the state, and the pressed picture stays
    // at (0, 0) instead of taking the one-pixel shift.
    void StatePictures() {
        CBitButtonVx button;
        QVERIFY(button.SetBitmaps(Picture(Qt::red), Picture(Qt::darkRed), Picture(Qt::magenta)));
        button.setDown(true);
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kPressed);
        QCOMPARE(button.BitmapOrigin(), QPoint(0, 0));
        button.setDown(false);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.Hovering());
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kHover);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.Hovering());
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kNormal);
    }

    // Losing the focus ends the hover even though no Leave event arrives.
    void FocusLossEndsHover() {
        CBitButtonVx button;
        button.SetBitmaps(Picture(Qt::red), {}, Picture(Qt::magenta));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        QFocusEvent focus_out(QEvent::FocusOut);
        QApplication::sendEvent(&button, &focus_out);
        QVERIFY(!button.Hovering());
    }

    // The call succeeds with a null normal picture, but the pressed one given with it goes unused:
    // a button held down still chooses kNormal.
    void NullNormalPictureMeansNone() {
        CBitButtonVx button;
        QVERIFY(button.SetBitmaps(QPixmap(), Picture(Qt::darkRed)));
        button.setDown(true);
        QCOMPARE(button.ChosenBitmap(), CBitButtonVx::kNormal);
    }

    void ClickReachesItsHandler() {
        CBitButtonVx button;
        button.SetBitmaps(Picture(Qt::red));
        // Without a position, mouseClick aims at the middle of the widget, so the size decides
        // where the click lands.
        button.resize(20, 20);
        int clicks = 0;
        connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    void LabelColours() {
        CColorStatic label;
        QVERIFY(label.Transparent());
        QVERIFY(!label.autoFillBackground());
        label.SetBackColour(CColorStatic::kUnchanged);
        QVERIFY(label.Transparent());
        label.SetBackColour(0x102030);
        QVERIFY(!label.Transparent());
        // The number is read as red, green and blue from the high byte down.
        QCOMPARE(label.BackColour(), QColor(0x10, 0x20, 0x30));
        // kUnchanged keeps whatever was set before: the transparency above, the colour here.
        label.SetBackColour(CColorStatic::kUnchanged);
        QCOMPARE(label.BackColour(), QColor(0x10, 0x20, 0x30));
        label.SetBackColour(CColorStatic::kSystemColour);
        QCOMPARE(label.BackColour(), QApplication::palette().color(QPalette::Button));
        label.SetTextColour(0xFFFFFF);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::white));
        label.SetTextColour(CColorStatic::kSystemColour);
        QCOMPARE(label.TextColour(), QApplication::palette().color(QPalette::ButtonText));
    }

    void LabelShowsPlainText() {
        CColorStatic label;
        label.setText("<b>x</b>");
        QCOMPARE(label.textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(SkinnedControlsTest)
#include "skinned_controls_test.moc"
