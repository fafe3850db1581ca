// SPDX-License-Identifier: MIT
// The window's icon is the build's rendering of data/icons/net.vorlisk.Vorlisk.svg, embedded in
// the program at every installed size.
#include <QtTest>

#include "app/skin_pictures.h"

namespace {

class ApplicationIconTest : public QObject {
    Q_OBJECT

  private slots:
    void EverySizeIsEmbedded_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256}) QTest::addRow("%d px", size) << size;
    }

    // The corners are clear and the lens in the upper left is drawn, at each size as rendered.
    void EverySizeIsEmbedded() {
        QFETCH(int, size);
        const QIcon icon = ApplicationIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image.pixelColor(0, size - 1).alpha(), 0);
        QCOMPARE(image.pixelColor(size - 1, 0).alpha(), 0);
        const QColor lens = image.pixelColor(size * 12 / 32, size * 14 / 32);
        QCOMPARE(lens.alpha(), 255);
        QVERIFY2(lens.blue() > 150 && lens.green() > 150 && lens.red() < 150,
                 qPrintable(lens.name()));
    }
};

}  // namespace

QTEST_MAIN(ApplicationIconTest)
#include "application_icon_test.moc"
