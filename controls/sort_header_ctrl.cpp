// SPDX-License-Identifier: MIT
#include "controls/sort_header_ctrl.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Lets Qt draw each header section, then paints a small triangle at the right end of the sorted
// column. ShowSortArrow stores the column and direction and asks for a repaint; paintSection gets
// the answer for its section from ArrowOf. The arrow is display only: nothing here sorts.
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;
constexpr int kArrowMargin = 6;

}  // namespace

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CSortHeaderCtrl::ShowSortArrow(int column, bool ascending) {
    sortColumn = column;
    sortAscending = ascending;
    // The sections are painted on the viewport; update() on the header itself would not redraw
    // them.
    viewport()->update();
}

CSortHeaderCtrl::Arrow CSortHeaderCtrl::ArrowOf(int column) const {
    if (column != sortColumn)
        return Arrow::kNone;
    return sortAscending ? Arrow::kUp : Arrow::kDown;
}

void CSortHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logical_index);
    painter->restore();
    const Arrow arrow = ArrowOf(logical_index);
    // The arrow needs 8 + 2 * 6 = 20 pixels; a narrower section shows its text alone.
    if (arrow == Arrow::kNone || rect.width() < kArrowWidth + 2 * kArrowMargin)
        return;
    const int right = rect.right() - kArrowMargin;
    const int left = right - kArrowWidth;
    const int top = rect.center().y() - kArrowHeight / 2;
    const int bottom = top + kArrowHeight;
    QPolygon triangle;
    // y grows downwards, so the up arrow has its base at bottom and its tip at top.
    if (arrow == Arrow::kUp)
        triangle << QPoint(left, bottom) << QPoint(right, bottom)
                 << QPoint(left + kArrowWidth / 2, top);
    else
        triangle << QPoint(left, top) << QPoint(right, top)
                 << QPoint(left + kArrowWidth / 2, bottom);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(triangle);
    painter->restore();
}
