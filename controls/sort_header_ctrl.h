// SPDX-License-Identifier: MIT
#pragma once
// The device list's header: draws the sort arrow on one column.
#include <QHeaderView>

class CSortHeaderCtrl : public QHeaderView {
    Q_OBJECT

  public:
    enum class Arrow { kNone, kUp, kDown };

    explicit CSortHeaderCtrl(QWidget* parent = nullptr);

    // Moves the arrow to `column`: up when ascending, down otherwise.
    void ShowSortArrow(int column, bool ascending);
    Arrow ArrowOf(int column) const;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

  private:
    int sortColumn = -1;
    bool sortAscending = true;
};
