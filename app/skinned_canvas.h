// SPDX-License-Identifier: MIT
#pragma once
// The window's content below its edges: the background picture stretched over the whole area,
// never smaller than the template, scrolled when the window is.
#include <QWidget>

class CSkinnedCanvas : public QWidget {
    Q_OBJECT

  public:
    explicit CSkinnedCanvas(QWidget* parent = nullptr);

  signals:
    void Resized(const QSize& size);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
