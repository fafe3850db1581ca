// SPDX-License-Identifier: MIT
// The window's device web settings: an unknown device text encoding is refused in the dialog,
// and a saved one falls back to Automatic with a warning, so the list stays whole; Auto refresh
// is remembered. Settings live in a folder of the test's own.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/settings_form.h"
#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/tests/reply_fixture.h"

namespace {

QSettings UserProfile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "vorlisk", "vorlisk");
}

void SaveEncoding(const QString& encoding) {
    UserProfile().setValue("web/DeviceEncoding", encoding);
}

// The field the form labels `text`; nullptr when there is none.
QSpinBox* SpinBoxLabelled(const QDialog& dialog, const QString& text) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == text)
            return qobject_cast<QSpinBox*>(label->buddy());
    return nullptr;
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    }

    void SavedEncoding_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("warned");
        QTest::newRow("known") << "GB18030"
                               << "GB18030" << false;
        QTest::newRow("empty") << ""
                               << "auto" << false;
        QTest::newRow("unknown") << "NO-SUCH-CHARSET"
                                 << "auto" << true;
    }
    void SavedEncoding() {
        QFETCH(QString, saved);
        QFETCH(QString, loaded);
        QFETCH(bool, warned);
        SaveEncoding(saved);
        if (warned)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("NO-SUCH-CHARSET.*using Automatic"));
        else
            QTest::failOnWarning(QRegularExpression("encoding"));
        QCOMPARE(QString::fromStdString(LoadWindowSettings().web.device_encoding), loaded);
    }

    // Decoding every text with an unknown encoding would give each reply the same empty
    // address, and the list would hold one empty row.
    void AnUnknownSavedEncodingNeverCollapsesTheList() {
        SaveEncoding("NO-SUCH-CHARSET");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NO-SUCH-CHARSET"));
        DialogEnvironment offline;
        offline.local_addresses = [] { return std::vector<uint32_t>{}; };
        offline.profile_path = window_test::ScratchProfilePath();
        CVorliskDlg window(std::move(offline));
        for (const char* ip : {"10.0.0.1", "10.0.0.2"}) {
            vorlisk::test::ReplyFields fields;
            fields.ip = ip;
            auto reply = std::make_unique<vorlisk::DeviceReply>();
            reply->bytes = vorlisk::test::MakeReply(fields);
            window.Replies().Push(std::move(reply));
            window.AddDeviceFromQueue();
        }
        QCOMPARE(window.DeviceList()->rowCount(), 2);
        QCOMPARE(window.DeviceList()->CellText(1, vorlisk::kColumnIp), QStringLiteral("10.0.0.2"));
    }

    void MissingEncodingIsAutomatic() {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "vorlisk", "vorlisk")
            .remove("web/DeviceEncoding");
        QCOMPARE(LoadWindowSettings().web.device_encoding, std::string("auto"));
    }

    // Every entry has a label, and the first one, Automatic, is chosen when nothing was saved.
    void DialogLabelsEveryEncodingAndStartsAtAutomatic() {
        SaveEncoding("");
        CHttpSettingsDialog dialog(LoadWindowSettings());
        auto* encodings = dialog.findChild<QComboBox*>();
        for (int i = 0; i < encodings->count(); ++i)
            QVERIFY2(!encodings->itemText(i).trimmed().isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(encodings->currentIndex(), 0);
        QCOMPARE(encodings->currentText(), QStringLiteral("Automatic (default)"));
        QCOMPARE(dialog.Settings().web.device_encoding, std::string("auto"));
        SaveEncoding("gbk");
        CHttpSettingsDialog saved(LoadWindowSettings());
        QCOMPARE(saved.findChild<QComboBox*>()->currentText(), QStringLiteral("GBK"));
    }

    void DialogRefusesAnUnknownEncoding() {
        SaveEncoding("");
        CHttpSettingsDialog dialog(LoadWindowSettings());
        dialog.findChild<QComboBox*>()->setCurrentText("NO-SUCH-CHARSET");
        window_test::ModalAnswers answers;
        dialog.accept();
        QCOMPARE(answers.messages,
                 QStringList{"The text encoding \"NO-SUCH-CHARSET\" is not known here."});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.findChild<QComboBox*>()->setCurrentText("UTF-8");
        dialog.accept();
        QCOMPARE(answers.messages.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Settings().web.device_encoding, std::string("UTF-8"));
    }

    // The number the dialog shows and saves is the one both windows read ("web/
    // FirmwareConnections"), and the commands take it.
    void FirmwareQueriesAtOnceAreShownAndSaved() {
        UserProfile().setValue("web/FirmwareConnections", 5);
        CHttpSettingsDialog dialog(LoadWindowSettings());
        QSpinBox* connections = SpinBoxLabelled(dialog, "Firmware queries at once");
        QVERIFY(connections);
        QCOMPARE(connections->value(), 5);
        QCOMPARE(connections->maximum(), 64);
        connections->setValue(12);
        QVERIFY(SaveWindowSettings(dialog.Settings()));
        QCOMPARE(UserProfile().value("web/FirmwareConnections").toInt(), 12);
        QCOMPARE(LoadWindowSettings().web.firmware_connections, size_t{12});
    }

    // Off at first; the dialog's box turns it on, saved and read back.
    void AutoRefreshIsADialogSettingThatIsRemembered() {
        CHttpSettingsDialog dialog(LoadWindowSettings());
        auto* box = dialog.findChild<QCheckBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Auto refresh"));
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        QVERIFY(SaveWindowSettings(dialog.Settings()));
        QVERIFY(LoadWindowSettings().auto_refresh);
        CHttpSettingsDialog again(LoadWindowSettings());
        QVERIFY(again.findChild<QCheckBox*>()->isChecked());
        box->setChecked(false);
        QVERIFY(SaveWindowSettings(dialog.Settings()));
        QVERIFY(!LoadWindowSettings().auto_refresh);
    }

  private:
    QTemporaryDir config_;
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
