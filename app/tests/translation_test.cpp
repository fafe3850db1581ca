// SPDX-License-Identifier: MIT
// The window in Chinese: the zh_CN catalogue built beside the program gives every caption, the
// core's messages that the window shows are in it, English stays the source text, and the
// system locale (LANGUAGE) chooses the language when the settings leave it open.
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/qt_ui.h"
#include "app/tests/window_fixtures.h"
#include "app/translations.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/probe/icmp_probe.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/query_result.h"

using namespace vorlisk::ui;

namespace {

// The empty address list leaves a search nothing to send from, so the tests below get the same
// window whatever network the machine is on, and the profile goes to a scratch path.
DialogEnvironment Offline() {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    environment.profile_path = window_test::ScratchProfilePath();
    return environment;
}

// The id must be that of an existing button or label: whatever is not a button goes through an
// unchecked cast to QLabel.
QString Shown(const CVorliskDlg& dialog, int id) {
    QWidget* control = dialog.Control(id);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return static_cast<QLabel*>(control)->text();
}

// Asks the model, not the header view, so the text is the one the list would paint, whether or not
// the window is shown.
QString Header(const CVorliskDlg& dialog, int column) {
    return dialog.DeviceList()->model()->headerData(column, Qt::Horizontal).toString();
}

// Counts a text as translated when the lookup changes it, so an entry identical to its English
// would fail here. The caller must hold a Chinese CTranslations while calling.
bool Translated(const std::string& english) {
    return TranslateCoreText(english) != QString::fromStdString(english);
}

}  // namespace

// Tests that open a window make the CTranslations first: the captions then find the language in
// place, and the dialog, declared later, is destroyed before it.
class TranslationTest : public QObject {
    Q_OBJECT

  private slots:
    // The casts keep every id an int, the type its column was declared with; Qt Test stops at a
    // value of another type.
    void ChineseCaptions_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Search") << int(IDC_SEARCH) << QString::fromUtf16(u"\u641C\u7D22");
        QTest::newRow("Old IP") << 1013 << QString::fromUtf16(u"\u539FIP");
        QTest::newRow("Modify IP") << int(IDC_MODIFY_IP) << QString::fromUtf16(u"\u4FEE\u6539IP");
        QTest::newRow("Add File") << int(IDC_ADD_FILE)
                                  << QString::fromUtf16(u"\u6DFB\u52A0\u6587\u4EF6");
        QTest::newRow("Firmware Version")
            << 1025 << QString::fromUtf16(u"\u56FA\u4EF6\u7248\u672C\u4FE1\u606F");
        QTest::newRow("Get") << int(IDC_P2P_GET) << QString::fromUtf16(u"\u83B7\u53D6");
        QTest::newRow("title stays, other programs find the window by it")
            << int(IDC_TITLE) << QStringLiteral("Camrova");
    }
    void ChineseCaptions() {
        QFETCH(int, id);
        QFETCH(QString, caption);
        const CTranslations translations(QStringLiteral("zh_CN"));
        // Tells a catalogue that was not found apart from a single caption that is wrong or
        // missing in it.
        QVERIFY(translations.Loaded());
        CVorliskDlg dialog(Offline());
        QCOMPARE(Shown(dialog, id), caption);
    }

    // A language chosen in the settings shows at once: captions, headers and the status line.
    void LanguageSwitchesWithoutARestart() {
        // An optional lets the language object be destroyed and made again while the window stays
        // open. Declared before the dialog, it also outlives it, which the reference held by the
        // callback below needs.
        std::optional<CTranslations> translations;
        translations.emplace(QStringLiteral("en"));
        DialogEnvironment environment = Offline();
        // The window hands over the chosen language here. The old object goes before the new one
        // is made, so two languages never exist side by side.
        environment.switch_language = [&translations](const QString& language) {
            translations.reset();
            translations.emplace(language);
        };
        CVorliskDlg dialog(environment);
        QCOMPARE(Shown(dialog, IDC_SEARCH), QStringLiteral("Search"));
        QCOMPARE(dialog.StatusText(), QString());  // nothing searched yet
        dialog.OnSearch();                         // its last round goes out once the events run
        // The test has not run the event loop since OnSearch, so the search still counts as under
        // way and the switch happens with a status line showing.
        dialog.ApplyLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(Shown(dialog, IDC_SEARCH), QString::fromUtf16(u"\u641C\u7D22"));
        QCOMPARE(Header(dialog, vorlisk::kColumnName),
                 QString::fromUtf16(u"\u8BBE\u5907\u540D\u79F0"));
        // OnSearch set this status while the language was English, so Chinese here means the line
        // was translated anew, not kept as a finished string.
        QCOMPARE(dialog.StatusText(), QString::fromUtf16(u"\u6B63\u5728\u641C\u7D22\u2026"));
        dialog.ApplyLanguage(QStringLiteral("en"));
        QCOMPARE(Shown(dialog, IDC_SEARCH), QStringLiteral("Search"));
        QCOMPARE(Header(dialog, vorlisk::kColumnName), QStringLiteral("Device Name"));
        QCOMPARE(dialog.StatusText(), QStringLiteral("Searching\u2026"));
        // The first step that runs the event loop: it repeats the comparison until the search has
        // ended with an empty list, or fails at Qt Test's timeout.
        QTRY_COMPARE(dialog.StatusText(), QStringLiteral("0 devices listed"));
    }

    void ChineseColumnsTitleAndMessages() {
        const CTranslations translations(QStringLiteral("zh_CN"));
        CVorliskDlg dialog(Offline());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Camrova"));
        QCOMPARE(Header(dialog, 3), QString::fromUtf16(u"IP \u5730\u5740"));
        QCOMPARE(Tr(vorlisk::ui::TextId::kIpExisted),
                 QString::fromUtf16(u"\u8B66\u544A\uFF01\u6B64 IP \u5730\u5740\u5DF2\u88AB"
                                    u"\u5360\u7528\uFF01"));
        // The Cancel caption comes from Qt and not from the program's sources, so it is Chinese
        // only if CTranslations brings Qt's texts along with the window's own.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);  // Qt's own catalogue
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(),
                 QString::fromUtf16(u"\u53D6\u6D88"));
    }

    void EnglishIsTheSourceText() {
        const CTranslations translations(QStringLiteral("en"));
        // For English, false is the expected answer and no failure: no catalogue is needed, since
        // the texts in the sources are shown as they stand.
        QVERIFY(!translations.Loaded());
        CVorliskDlg dialog(Offline());
        QCOMPARE(Shown(dialog, IDC_SEARCH), QStringLiteral("Search"));
        QCOMPARE(Header(dialog, 3), QStringLiteral("IP address"));
        // The full-width exclamation mark and the space after it belong to the text and are
        // compared too.
        QCOMPARE(Tr(vorlisk::ui::TextId::kUpgradeFailed),
                 QString::fromWCharArray(L"The upgrade file transfer failed \uFF01 "));
    }

    // Every text of the core that the window can show has its entry in the catalogue.
    void EveryCoreTextTheWindowShowsIsTranslated() {
        // Not named again below, yet it must live to the end of the test: every lookup depends on
        // it, and without its catalogue the first check fails.
        const CTranslations translations(QStringLiteral("zh_CN"));
        using vorlisk::UploadResult;
        // These lists are kept by hand: a code, refusal or status added to the core is checked
        // only once it is added here.
        for (UploadResult result : {UploadResult::Device(vorlisk::kUploadSucceeded),
                                    UploadResult::Device(vorlisk::kUploadRejected),
                                    UploadResult::Tool(vorlisk::kUploadCannotOpen),
                                    UploadResult::Tool(vorlisk::kUploadEmptyPackage),
                                    UploadResult::Tool(vorlisk::kUploadPackageTooLarge),
                                    UploadResult::Tool(vorlisk::kUploadPackageChanged),
                                    UploadResult::Tool(vorlisk::kUploadCannotResolve),
                                    UploadResult::Tool(vorlisk::kUploadCannotCreateSocket),
                                    UploadResult::Tool(vorlisk::kUploadCannotConnect),
                                    UploadResult::Tool(vorlisk::kUploadNoFirstReply),
                                    UploadResult::Tool(vorlisk::kUploadSendFailed),
                                    UploadResult::Tool(vorlisk::kUploadCancelled),
                                    UploadResult::Tool(vorlisk::kUploadNoCompletionCode)}) {
            QVERIFY2(Translated(vorlisk::UploadCodeReason(result)),
                     qPrintable(QString::number(result.code)));
            // This message is wide text, so it is compared directly; Translated takes narrow
            // strings only.
            QVERIFY(TranslateCoreText(std::wstring(vorlisk::UpgradeResultMessage(result))) !=
                    std::wstring(vorlisk::UpgradeResultMessage(result)));
        }
        using Refusal = vorlisk::P2pSaveRefusal;
        // The description serves as the failure message too, so a failed check prints the English
        // text that has no translation.
        for (Refusal refusal :
             {Refusal::kUserIdHasColon, Refusal::kUserIdTooLong, Refusal::kPasswordTooLong,
              Refusal::kServerTooLong, Refusal::kPathTooLong, Refusal::kNotEncodable})
            QVERIFY2(Translated(vorlisk::DescribeP2pSaveRefusal(refusal)),
                     vorlisk::DescribeP2pSaveRefusal(refusal));
        using Status = vorlisk::QueryStatus;
        for (Status status :
             {Status::kInvalidHost, Status::kUnreachable, Status::kTimedOut, Status::kNoAnswer,
              Status::kRefusedCredentials, Status::kMarkerMissing, Status::kRequestTooLong})
            QVERIFY2(Translated(vorlisk::DescribeQueryStatus(status)),
                     vorlisk::DescribeQueryStatus(status));
        using Result = vorlisk::ProbeResult;
        // Both calls get the same result and detail and differ only in the translation passed in,
        // so unequal messages mean that some part was translated.
        for (Result result : {Result::kAnswered, Result::kNoAnswer, Result::kNotChecked})
            QVERIFY(vorlisk::ProbeMessage({result, "why"}, CoreTextTranslation()) !=
                    vorlisk::ProbeMessage({result, "why"}));
    }

    void UpgradeSummaryInChinese() {
        const CTranslations translations(QStringLiteral("zh_CN"));
        // One device with a result and one without: the first line gives the reason for its code,
        // here an upload cancelled midway, and the nullopt line says not started (cancelled). The
        // lines are joined by a newline, with none at the end.
        const vorlisk::DeviceUpgradeOutcome outcomes[] = {
            {"10.0.0.11", 80, vorlisk::UploadResult::Tool(vorlisk::kUploadCancelled)},
            {"10.0.0.12", 80, std::nullopt}};
        QCOMPARE(QString::fromStdWString(vorlisk::UpgradeSummary(outcomes, CoreTextTranslation())),
                 QString::fromUtf16(u"10.0.0.11:80  \u4E0A\u4F20\u4E2D\u5DF2\u53D6\u6D88\n"
                                    u"10.0.0.12:80  \u672A\u5F00\u59CB\uFF08"
                                    u"\u5DF2\u53D6\u6D88\uFF09"));
    }

    // A text added to the sources and taken into the catalogue by update_translations waits
    // there as unfinished until it is translated.
    void TheCatalogueHasNoUnfinishedText() {
        QFile catalogue(QStringLiteral(VORLISK_ZH_CN_TS));
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        const QByteArray text = catalogue.readAll();
        // Without this an empty or unrelated file would pass the next check. A finished entry has
        // the bare tag, while an unfinished one carries a type attribute and does not match it.
        QVERIFY(text.contains("<translation>"));
        QVERIFY2(!text.contains("type=\"unfinished\""), "untranslated texts in vorlisk_zh_CN.ts");
    }

    // Run with LANGUAGE=zh_CN by CTest; elsewhere the system's language is unknown.
    void SystemLocaleChoosesWithoutASetting() {
        if (!qEnvironmentVariable("LANGUAGE").startsWith(QStringLiteral("zh_CN")))
            QSKIP("LANGUAGE is not zh_CN");
        // The empty string stands for a settings file that names no language. The braces matter:
        // with round brackets this line would declare a function instead of making an object.
        const CTranslations translations{QString()};
        QVERIFY(translations.Loaded());
        CVorliskDlg dialog(Offline());
        QCOMPARE(Shown(dialog, IDC_SEARCH), QString::fromUtf16(u"\u641C\u7D22"));
    }
};

// Makes the application object that widgets need, then runs the private slots, ChineseCaptions
// once for each row of its _data slot. The moc include has to follow because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
