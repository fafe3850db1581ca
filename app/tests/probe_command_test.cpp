// SPDX-License-Identifier: MIT
// The window's Ping runs the same address check as the command line: on loopback, with no ICMP
// socket to be had, the neighbour check decides where it can run and says so where it cannot.
#include <QtTest>

#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/ip_address_edit.h"
#include "core/probe/tests/probe_fixture.h"

using namespace vorlisk::ui;

namespace {

DialogEnvironment Probing(std::vector<vorlisk::LocalIpv4Network> local_networks) {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    environment.probe = vorlisk::test::WithoutIcmp(std::move(local_networks));
    return environment;
}

}  // namespace

class ProbeCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void OwnAddressWithoutIcmpIsTaken() {
        if (vorlisk::test::DiscardPortServedOnLoopback())
            QSKIP("something serves the discard port on loopback");
        CVorliskDlg dialog(Probing({vorlisk::test::kLoopbackNetwork}));
        static_cast<CIpAddressEdit*>(dialog.Control(IDC_NEW_IP))
            ->SetAddress(vorlisk::test::kLoopback);
        window_test::ModalAnswers answers;
        dialog.OnBnClickedPing();
        QCOMPARE(answers.messages,
                 QStringList{QString::fromWCharArray(vorlisk::kAddressTakenMessage)});
    }

    void NeitherCheckPossibleIsNotCalledAvailable() {
        CVorliskDlg dialog(Probing({}));
        static_cast<CIpAddressEdit*>(dialog.Control(IDC_NEW_IP))
            ->SetAddress(vorlisk::test::kLoopback);
        window_test::ModalAnswers answers;
        dialog.OnBnClickedPing();
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(answers.messages[0].startsWith("This IP address could not be checked: "),
                 qPrintable(answers.messages[0]));
    }
};

QTEST_MAIN(ProbeCommandTest)
#include "probe_command_test.moc"
