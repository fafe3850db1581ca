// The address entry exchanges host-order values and reads what the operator typed.
#include <QLineEdit>
#include <QTest>

#include "controls/ip_address_edit.h"

class IpAddressEditTest : public QObject {
    Q_OBJECT

  private slots:
    void HostOrderValues() {
        CIpAddressEdit edit;
        QCOMPARE(edit.Address(), 0u);
        QCOMPARE(edit.Text(), QStringLiteral("0.0.0.0"));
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
        QTest::keyClicks(edit.Octet(0), "10.");
        QVERIFY(edit.Octet(1)->hasFocus());
        edit.Octet(1)->clear();
        QTest::keyClicks(edit.Octet(1), "1");
        edit.Octet(2)->clear();
        edit.Octet(3)->clear();
        QTest::keyClicks(edit.Octet(3), "999");  // the validator refuses above 255
        QVERIFY(edit.Octet(3)->text().toInt() <= 255);
        QCOMPARE(edit.Address() >> 16, 0x0A01u);
    }

    void EmptyOctetCountsAsZero() {
        CIpAddressEdit edit;
        edit.SetAddress(0x01020304);
        edit.Octet(2)->clear();
        QCOMPARE(edit.Address(), 0x01020004u);
    }
};

QTEST_MAIN(IpAddressEditTest)
#include "ip_address_edit_test.moc"
