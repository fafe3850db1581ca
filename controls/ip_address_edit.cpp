// SPDX-License-Identifier: MIT
#include "controls/ip_address_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <optional>

#include "core/discovery/dotted_address.h"

namespace {

// Joins four line edits into one address field and steers the keyboard between them. An event
// filter shows OnKey each key before the part gets it: OnKey either consumes the key or lets the
// part insert it, and then textEdited leads to OnEdited, which moves on after a third digit. The
// parts' texts are the only store of the address. advanced_into_ carries one fact from a key to
// the next: set by an automatic move, cleared by the next key press, mouse press or SetAddress.
constexpr int kLastPart = 3;
constexpr int kPartDigits = 3;
constexpr int kLargestOctet = 255;

// The text test takes a dot from any key or layout; the second test needs the keypad modifier, so
// a comma from the main keys is no separator.
bool IsDot(const QKeyEvent& key) {
    if (key.text() == QStringLiteral("."))
        return true;
    // Some keypads give the locale's decimal comma.
    return (key.modifiers() & Qt::KeypadModifier) &&
           (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
}

// Goes by the text the key gives, so keypad digits and layouts that need Shift for digits count
// too; the size test guards the index.
bool IsDigit(const QKeyEvent& key) {
    return key.text().size() == 1 && key.text()[0] >= u'0' && key.text()[0] <= u'9';
}

// No modifier beyond the keypad's: Shift+arrow still selects inside a part.
bool IsPlain(const QKeyEvent& key) {
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held.
bool IsBacktab(const QKeyEvent& key) {
    return key.key() == Qt::Key_Backtab ||
           (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
}

// False while text is selected, so an arrow or Backspace first acts on the selection inside the
// part before it can leave the part.
bool CaretAtStart(const QLineEdit& part) {
    return !part.hasSelectedText() && part.cursorPosition() == 0;
}

bool CaretAtEnd(const QLineEdit& part) {
    return !part.hasSelectedText() && part.cursorPosition() == part.text().size();
}

// A pasted text is taken only as a whole dotted address; blanks around it are dropped.
std::optional<uint32_t> PastedAddress(const QString& text) {
    return vorlisk::ParseStrictDottedAddress(text.trimmed().toStdString());
}

QLineEdit* NewPart(QWidget* parent) {
    auto* part = new QLineEdit(parent);
    part->setFrame(false);
    part->setAlignment(Qt::AlignCenter);
    part->setMaxLength(kPartDigits);
    // Octets 0 to 255 only; a plain int validator would let 999 be typed.
    part->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]")), part));
    return part;
}

}  // namespace

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    // The dots and gaps get the background of an input field, so the four frameless parts look
    // like one.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    for (int i = 0; i <= kLastPart; ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        QLineEdit* part = NewPart(this);
        // One tab stop for the whole address: the keys of OnKey move between the parts.
        if (i > 0)
            part->setFocusPolicy(Qt::ClickFocus);
        // The parts are plain line edits, so their keys, clicks and menu requests reach this
        // control only through the filter.
        part->installEventFilter(this);
        // textEdited is not emitted by setText(), so SetAddress can fill the parts without moving
        // the focus.
        connect(part, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { OnEdited(i, text); });
        octets_[i] = part;
        layout->addWidget(part, 1);
    }
    setFocusProxy(octets_[0]);
    SetAddress(0);
}

// Shifts the parts in from first to last: 192, 168, 1, 10 gives 0xC0A8010A. The mask keeps a part
// out of its neighbour's byte.
uint32_t CIpAddressEdit::Address() const {
    uint32_t address = 0;
    for (QLineEdit* part : octets_) address = address << 8 | (part->text().toUInt() & 0xFF);
    return address;
}

void CIpAddressEdit::SetAddress(uint32_t address) {
    // The shift is 24, 16, 8 and 0 for parts 0 to 3.
    for (int i = 0; i <= kLastPart; ++i)
        octets_[i]->setText(QString::number(address >> (24 - 8 * i) & 0xFF));
    advanced_into_ = -1;
}

QString CIpAddressEdit::Text() const {
    return QString::fromStdString(vorlisk::FormatDottedAddress(Address()));
}

bool CIpAddressEdit::PasteAddress(const QString& text) {
    const auto address = PastedAddress(text);
    if (!address)
        return false;
    SetAddress(*address);
    return true;
}

int CIpAddressEdit::IndexOf(QObject* field) const {
    for (int i = 0; i <= kLastPart; ++i)
        if (octets_[i] == field)
            return i;
    return -1;
}

// True keeps the event from the part. A middle click ends here even when its text is refused, so
// the part never inserts a fragment of it.
bool CIpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            return OnKey(index, *static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
            advanced_into_ = -1;
            break;
        case QEvent::MouseButtonRelease:
            // The X11 selection paste goes through the same rule as Ctrl+V.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
                PasteAddress(QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            break;
        case QEvent::ContextMenu:  // the control's own menu: its Paste fills all four parts
            ShowMenu(index, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// A false result hands the key to the part, where the validator and the length limit still apply.
bool CIpAddressEdit::OnKey(int index, const QKeyEvent& key) {
    // Read before the reset, so the mark lasts for one key: after 192 moves to part 1, a first "."
    // is swallowed there and a second one goes on to part 2.
    const bool just_advanced = advanced_into_ == index;
    advanced_into_ = -1;
    if (key.matches(QKeySequence::Paste)) {
        PasteAddress(QGuiApplication::clipboard()->text());
        return true;
    }
    if (IsDot(key)) {
        if (!just_advanced && index < kLastPart)
            EnterPart(index + 1);
        return true;
    }
    QLineEdit* part = octets_[index];
    if (IsDigit(key) && ClampedAbove255(index, key.text()))
        return true;
    // The octet pattern refuses a leading zero such as 07, so a digit typed at a lone 0 replaces
    // it, wherever the caret is.
    if (IsDigit(key) && part->text() == QStringLiteral("0")) {
        part->setText(key.text());
        return true;
    }
    // Left to Qt, Shift+Tab from an inner part would stop at the first part, the control's own tab
    // stop.
    if (IsBacktab(key) && index > 0) {
        LeaveBackwards();
        return true;
    }
    return IsPlain(key) && OnMovementKey(index, key);
}

// Works out the text the part would hold, with the digit in place of the selection or at the
// caret: 25 and a 6 give 256, so the part becomes 255. More than three digits are left to the
// part's length limit.
bool CIpAddressEdit::ClampedAbove255(int index, const QString& digit) {
    QLineEdit* part = octets_[index];
    QString typed = part->text();
    const int start = part->hasSelectedText() ? part->selectionStart() : part->cursorPosition();
    typed.replace(start, static_cast<int>(part->selectedText().size()), digit);
    if (typed.size() > kPartDigits || typed.toInt() <= kLargestOctet)
        return false;
    // As the system's address control does: the part becomes 255, and the operator is told.
    part->setText(QString::number(kLargestOctet));
    QToolTip::showText(part->mapToGlobal(QPoint(0, part->height())),
                       tr("%1 is above 255: the part was set to 255").arg(typed), part);
    // setText() emits no textEdited, so the move to the next part that a third digit brings is
    // made here.
    OnEdited(index, part->text());
    return true;
}

bool CIpAddressEdit::OnMovementKey(int index, const QKeyEvent& key) {
    const QLineEdit& part = *octets_[index];
    switch (key.key()) {
        case Qt::Key_Home:
            PlaceCaret(0, 0);
            return true;
        case Qt::Key_End:
            PlaceCaret(kLastPart, static_cast<int>(octets_[kLastPart]->text().size()));
            return true;
        case Qt::Key_Left:
            if (index == 0 || !CaretAtStart(part))
                return false;
            EnterPart(index - 1);
            return true;
        case Qt::Key_Right:
            if (index == kLastPart || !CaretAtEnd(part))
                return false;
            EnterPart(index + 1);
            return true;
        // Crossing deletes nothing: the caret lands after the previous part's text, and the next
        // Backspace removes its last digit. Left selects the part instead.
        case Qt::Key_Backspace:
            if (index == 0 || !CaretAtStart(part))
                return false;
            PlaceCaret(index - 1, static_cast<int>(octets_[index - 1]->text().size()));
            return true;
        default:
            return false;
    }
}

// Only a full part moves on: 192 does, while 10 waits for a dot or an arrow key.
void CIpAddressEdit::OnEdited(int index, const QString& text) {
    if (text.size() < kPartDigits || index == kLastPart)
        return;
    EnterPart(index + 1);
    advanced_into_ = index + 1;
}

void CIpAddressEdit::ShowMenu(int index, const QPoint& position) {
    QMenu menu(octets_[index]);
    menu.addAction(tr("&Copy"), this, [this] { QGuiApplication::clipboard()->setText(Text()); });
    QAction* paste = menu.addAction(tr("&Paste"), this,
                                    [this] { PasteAddress(QGuiApplication::clipboard()->text()); });
    // Offered only for a text PasteAddress would take; the clipboard is read and checked again
    // when the entry is chosen, as it may have changed.
    paste->setEnabled(PastedAddress(QGuiApplication::clipboard()->text()).has_value());
    menu.exec(position);
}

void CIpAddressEdit::LeaveBackwards() {
    // From the first part, the window's walk back skips this control's own parts.
    octets_[0]->setFocus(Qt::BacktabFocusReason);
    focusNextPrevChild(false);
}

void CIpAddressEdit::EnterPart(int index) {
    octets_[index]->setFocus(Qt::OtherFocusReason);
    octets_[index]->selectAll();
}

// Unlike EnterPart, leaves nothing selected, so the next digit joins the text already there.
void CIpAddressEdit::PlaceCaret(int index, int position) {
    octets_[index]->setFocus(Qt::OtherFocusReason);
    octets_[index]->deselect();
    octets_[index]->setCursorPosition(position);
}

// The constructor fixed the Window colour in every colour group, so the grey of a disabled field
// has to be swapped in and out by hand. setPalette() raises a palette change, not EnabledChange,
// so this branch does not re-enter itself.
void CIpAddressEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window,
                         colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       isEnabled() ? QPalette::Base : QPalette::Button));
        setPalette(colours);
    }
    QWidget::changeEvent(event);
}
