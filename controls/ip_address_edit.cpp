#include "controls/ip_address_edit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        auto* field = new QLineEdit(this);
        // One tab stop for the whole address: typing and "." move between the octets.
        if (i > 0)
            field->setFocusPolicy(Qt::ClickFocus);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        // Octets 0 to 255 only; a plain int validator would let 999 be typed.
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]")),
            field));
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (text.size() < 3 || i == 3)
                return;
            octets_[i + 1]->setFocus();
            octets_[i + 1]->selectAll();
        });
        octets_[i] = field;
        layout->addWidget(field, 1);
    }
    setFocusProxy(octets_[0]);
    SetAddress(0);
}

uint32_t CIpAddressEdit::Address() const {
    uint32_t address = 0;
    for (QLineEdit* field : octets_) address = address << 8 | (field->text().toUInt() & 0xFF);
    return address;
}

void CIpAddressEdit::SetAddress(uint32_t address) {
    for (int i = 0; i < 4; ++i)
        octets_[i]->setText(QString::number(address >> (24 - 8 * i) & 0xFF));
}

QString CIpAddressEdit::Text() const {
    const uint32_t address = Address();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg(address >> 16 & 0xFF)
        .arg(address >> 8 & 0xFF)
        .arg(address & 0xFF);
}

int CIpAddressEdit::IndexOf(QObject* field) const {
    for (int i = 0; i < 4; ++i)
        if (octets_[i] == field)
            return i;
    return -1;
}

bool CIpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* field = octets_[index];
    // A dot moves to the next octet, as does typing past the end; Backspace at the start goes back.
    if ((key->text() == QStringLiteral(".") ||
         (key->key() == Qt::Key_Right && field->cursorPosition() == field->text().size())) &&
        index < 3) {
        octets_[index + 1]->setFocus();
        octets_[index + 1]->selectAll();
        return true;
    }
    if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left) &&
        field->cursorPosition() == 0 && !field->hasSelectedText() && index > 0) {
        octets_[index - 1]->setFocus();
        octets_[index - 1]->setCursorPosition(octets_[index - 1]->text().size());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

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
