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
        window_test::ModalAnswers answers;
        dialog.Commands().PingRow({L"127.0.0.1"});
        QCOMPARE(answers.messages,
                 QStringList{QString::fromWCharArray(vorlisk::kAddressTakenMessage)});
    }

    void NeitherCheckPossibleIsNotCalledAvailable() {
        CVorliskDlg dialog(Probing({}));
        window_test::ModalAnswers answers;
        dialog.Commands().PingRow({L"127.0.0.1"});
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(answers.messages[0].startsWith("This IP address could not be checked: "),
                 qPrintable(answers.messages[0]));
    }

    // The Ping button checks the New IP as the IP change would: loopback is no device's.
    void NewIpThatModifyIpRefusesIsNotPinged() {
        CVorliskDlg dialog(Probing({vorlisk::test::kLoopbackNetwork}));
        static_cast<CIpAddressEdit*>(dialog.Control(IDC_NEW_IP))
            ->SetAddress(vorlisk::test::kLoopback);
        window_test::ModalAnswers answers;
        dialog.OnBnClickedPing();
        QCOMPARE(answers.messages, QStringList{"Invalid IP address"});
        QVERIFY2(dialog.StatusText().startsWith("Invalid IP address: "),
                 qPrintable(dialog.StatusText()));
    }
};

QTEST_MAIN(ProbeCommandTest)
#include "probe_command_test.moc"
