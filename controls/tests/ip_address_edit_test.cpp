// SPDX-License-Identifier: MIT
// The address entry exchanges host-order values and reads what the operator typed.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include "controls/ip_address_edit.h"
#include "core/discovery/dotted_address.h"

namespace {

// Drives the address control with Qt's own mouse, key, clipboard and menu events, then checks its
// value and where the focus ended. Keystrokes is table-driven: each row of Keystrokes_data gives a
// start address, a list of step strings, and the expected address and focus, and RunStep turns
// each step into events. Focus is a number, 0 to 3 for a part and these constants for the rest.
// Keys go to the focused widget, so the tests that type wait for an active window first.
constexpr int kBefore = -1;   // focus on the widget before the control
constexpr int kAfter = 4;     // focus on the widget after it
constexpr int kAnyFocus = 5;  // focus not looked at (where a closed menu gives it back)

// The control between two other tab stops, shown in an active window.
struct AddressForm {
    AddressForm() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
    }
    int FocusedPart() const {
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; i < 4; ++i)
            if (focus == edit->Octet(i))
                return i;
        // -2 stands for focus elsewhere or nowhere and equals no expected value, so such a row
        // fails.
        return focus == before ? kBefore : focus == after ? kAfter : -2;
    }

    // The order of these members matters: the window must exist before its children, and the three
    // fields are created in their tab order. The window deletes them.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    CIpAddressEdit* edit = new CIpAddressEdit(&window);
    QLineEdit* after = new QLineEdit(&window);
};

// Presses `key` in the next menu that is shown, from within the menu's own event loop, and
// closes the menu when the key did not.
class MenuKey : public QObject {
  public:
    // A filter on the application sees the events of every object, so it catches a menu the test
    // holds no pointer to.
    explicit MenuKey(Qt::Key key) : key_(key) { qApp->installEventFilter(this); }
    ~MenuKey() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        // The call is queued because the menu is only being shown at this point; it runs once
        // exec() handles events. With the menu as its context, it is dropped if the menu goes
        // first.
        if (menu && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                menu,
                [menu, key = key_] {
                    QTest::keyClick(menu, key);
                    // An open menu would keep exec() from returning, and the test would hang.
                    if (menu->isVisible())  // the key named a disabled entry
                        menu->close();
                },
                Qt::QueuedConnection);
        return false;
    }

  private:
    Qt::Key key_;
};

// The context menu of part N, as a right click there opens it, answered with one key.
void UseMenu(AddressForm& form, int part, Qt::Key key) {
    QLineEdit* target = form.edit->Octet(part);
    // Must exist before the event is sent: sendEvent() returns only after the menu has closed, so
    // nothing later could answer it.
    MenuKey answer(key);
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(),
                            target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &event);
}

// One operator step: "click:N" at the middle of part N, "clickend:N" at its right edge (the
// caret lands after the text), "type:TEXT", "key:NAME" (a QKeySequence name), "keypad:."
// "paste:TEXT" (the clipboard holds TEXT, then Ctrl+V), "clip:TEXT" (the clipboard holds
// TEXT) and "menu:N:KEY" (a key pressed in part N's context menu). Keys go where the focus is.
void RunStep(AddressForm& form, const QString& step) {
    const QString verb = step.section(':', 0, 0);
    // Takes everything after the first colon, blanks included: "menu:3:P" leaves "3:P", which is
    // split again below.
    const QString argument = step.section(':', 1);
    if (verb == "click" || verb == "clickend") {
        QLineEdit* part = form.edit->Octet(argument.toInt());
        const QPoint at =
            verb == "click" ? part->rect().center() : QPoint(part->width() - 1, part->height() / 2);
        QTest::mouseClick(part, Qt::LeftButton, {}, at);
    } else if (verb == "type") {
        // The focus is looked up for each character, because a dot or a third digit moves it in
        // the middle of the text.
        for (QChar c : argument) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    } else if (verb == "key") {
        const QKeyCombination key = QKeySequence(argument)[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    } else if (verb == "keypad") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::KeypadModifier);
    } else if (verb == "paste") {
        QGuiApplication::clipboard()->setText(argument);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    } else if (verb == "clip") {
        QGuiApplication::clipboard()->setText(argument);
    } else if (verb == "menu") {
        UseMenu(form, argument.section(':', 0, 0).toInt(),
                QKeySequence(argument.section(':', 1))[0].key());
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
}

uint32_t Address(const QString& text) {
    // The temporary string lives until the end of the full expression, so the view stays valid
    // during the call.
    return vorlisk::ParseDottedAddress(std::string_view(text.toStdString()));
}

}  // namespace

class IpAddressEditTest : public QObject {
    Q_OBJECT

  private slots:
    void HostOrderValues() {
        CIpAddressEdit edit;
        QCOMPARE(edit.Address(), 0u);
        QCOMPARE(edit.Text(), QStringLiteral("0.0.0.0"));
        // 0xC0, 0xA8, 0x01 and 0x0A are 192, 168, 1 and 10.
        edit.SetAddress(0xC0A8010A);
        QCOMPARE(edit.Octet(0)->text(), QStringLiteral("192"));
        QCOMPARE(edit.Octet(3)->text(), QStringLiteral("10"));
        QCOMPARE(edit.Address(), 0xC0A8010Au);
    }

    void TypedOctets() {
        CIpAddressEdit edit;
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.Octet(0)->clear();
        edit.Octet(0)->setFocus();
        // Two digits do not move on by themselves, so it is the dot that brings the focus to part
        // 1.
        QTest::keyClicks(edit.Octet(0), "10.");
        QVERIFY(edit.Octet(1)->hasFocus());
        edit.Octet(1)->clear();
        QTest::keyClicks(edit.Octet(1), "1");
        edit.Octet(2)->clear();
        edit.Octet(3)->clear();
        QTest::keyClicks(edit.Octet(3), "999");  // the validator refuses above 255
        // The part takes 9 and 99; the third 9 would make 999, which OnKey turns into 255 before
        // the part sees it.
        QVERIFY(edit.Octet(3)->text().toInt() <= 255);
        // The shift drops the last two parts and leaves 10 and 1 as 0x0A01.
        QCOMPARE(edit.Address() >> 16, 0x0A01u);
    }

    void EmptyOctetCountsAsZero() {
        CIpAddressEdit edit;
        edit.SetAddress(0x01020304);
        edit.Octet(2)->clear();
        QCOMPARE(edit.Address(), 0x01020004u);
    }

    void MenuCopyTakesTheWholeAddress() {
        AddressForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->SetAddress(Address("10.77.1.5"));
        // Emptied first, so an address left from an earlier test cannot pass for the copied one.
        QGuiApplication::clipboard()->clear();
        RunStep(form, "menu:1:C");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10.77.1.5"));
    }

    void Keystrokes_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("focus");
        auto row = [](const char* name, const char* start, QStringList steps, const char* value,
                      int focus) {
            QTest::newRow(name) << QString(start) << steps << QString(value) << focus;
        };
        row("click into a 0 part, type an address", "0.0.0.0", {"click:0", "type:10.66.0.31"},
            "10.66.0.31", 3);
        // Tab selects the first part, so the 1 replaces 10. 192, 168 and 100 each move on at their
        // third digit, and the dot typed after each stays put.
        row("Tab in, type over an address", "10.77.1.5", {"key:Tab", "type:192.168.100.20"},
            "192.168.100.20", 3);
        row("type after a click", "0.0.0.0", {"click:0", "type:10.0.0.5"}, "10.0.0.5", 3);
        row("a 0 is replaced with the caret after it", "192.168.1.0", {"clickend:3", "type:7"},
            "192.168.1.7", 3);
        // The first 0 replaces the 0, then the 5 replaces that one; no 05 arises.
        row("a typed 0 over a 0 stays one 0", "192.168.1.0", {"clickend:3", "type:05"},
            "192.168.1.5", 3);
        // The five presses delete the 5, cross, delete the 1, cross, and delete the second 7 of
        // 77. The 8 then makes 78, and the two emptied parts read as 0.
        row("Backspace across parts", "10.77.1.5",
            {"clickend:3", "key:Backspace", "key:Backspace", "key:Backspace", "key:Backspace",
             "key:Backspace", "type:8"},
            "10.78.0.0", 1);
        row("a dot right after a third digit stays", "0.0.0.0", {"click:0", "type:192.1"},
            "192.1.0.0", 1);
        // The last part has no neighbour to move to, so both the third digit and the dot leave the
        // focus there.
        row("a third digit in the last part stays", "1.2.3.4",
            {"clickend:3", "key:Backspace", "type:123."}, "1.2.3.123", 3);
        row("a dot selects the next part", "10.77.1.5", {"clickend:0", "type:.9"}, "10.9.1.5", 1);
        row("the keypad's dot", "10.77.1.5", {"clickend:0", "keypad:.", "type:9"}, "10.9.1.5", 1);
        // The dot is swallowed and selects nothing, so the 1 joins the 5.
        row("a dot in the last part stays", "10.77.1.5", {"clickend:3", "type:.1"}, "10.77.1.51",
            3);
        row("Right at the end selects the next part", "10.77.1.5",
            {"clickend:0", "key:Right", "type:3"}, "10.3.1.5", 1);
        // Two presses bring the caret from behind 77 to its start; the third enters part 0 and
        // selects it, so the 4 replaces 10.
        row("Left at the start selects the previous part", "10.77.1.5",
            {"clickend:1", "key:Left", "key:Left", "key:Left", "type:4"}, "4.77.1.5", 0);
        // Home selects nothing, so the 1 goes in front of 10. The 110 is a third digit, which
        // moves the focus to part 1.
        row("Home goes to the first part", "10.77.1.5", {"clickend:2", "key:Home", "type:1"},
            "110.77.1.5", 1);
        row("End goes to the last part", "10.77.1.5", {"click:0", "key:End", "type:0"},
            "10.77.1.50", 3);
        row("above 255 becomes 255", "0.0.0.0", {"click:0", "type:256"}, "255.0.0.0", 1);
        // 192 moves on and its dot stays put; 26 and a 5 would make 265, so the part becomes 255
        // and the focus goes on to part 2.
        row("a second part above 255 becomes 255", "0.0.0.0", {"click:0", "type:192.265"},
            "192.255.0.0", 2);
        row("paste into any part", "10.77.1.5", {"click:2", "paste:192.168.5.9"}, "192.168.5.9", 2);
        row("paste with blanks around", "10.77.1.5", {"click:1", "paste: 10.1.2.3\n"}, "10.1.2.3",
            1);
        // 12 would fit the clicked part, but a paste is a whole address or nothing.
        row("paste of a number", "10.77.1.5", {"click:2", "paste:12"}, "10.77.1.5", 2);
        row("paste of an octet above 255", "10.77.1.5", {"click:2", "paste:10.0.0.300"},
            "10.77.1.5", 2);
        row("paste of a word", "10.77.1.5", {"click:0", "paste:camera"}, "10.77.1.5", 0);
        row("the menu's Paste", "10.77.1.5", {"clip:192.168.7.7", "menu:3:P"}, "192.168.7.7",
            kAnyFocus);
        // Paste is disabled for this text, so the key does nothing and MenuKey closes the menu.
        row("the menu's Paste of a word", "10.77.1.5", {"clip:camera", "menu:3:P"}, "10.77.1.5",
            kAnyFocus);
        // The first Tab enters part 0; the second skips parts 1 to 3, which take focus by click
        // only.
        row("one tab stop", "10.77.1.5", {"key:Tab", "key:Tab"}, "10.77.1.5", kAfter);
        row("Tab from an inner part", "10.77.1.5", {"click:2", "key:Tab"}, "10.77.1.5", kAfter);
        row("Shift+Tab from an inner part", "10.77.1.5", {"click:2", "key:Shift+Tab"}, "10.77.1.5",
            kBefore);
    }
    void Keystrokes() {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, value);
        QFETCH(int, focus);
        AddressForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->SetAddress(Address(start));
        // Starts outside the control, so a row that begins with Tab enters it as an operator
        // would.
        form.before->setFocus(Qt::OtherFocusReason);
        for (const QString& step : steps) RunStep(form, step);
        QCOMPARE(form.edit->Text(), value);
        if (focus != kAnyFocus)
            QCOMPARE(form.FocusedPart(), focus);
    }
};

QTEST_MAIN(IpAddressEditTest)
#include "ip_address_edit_test.moc"
