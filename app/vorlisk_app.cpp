// SPDX-License-Identifier: MIT
#include "app/vorlisk_app.h"

#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <optional>

#include "app/settings_form.h"
#include "app/toolkit_messages.h"
#include "app/translations.h"
#include "app/vorlisk_dlg.h"
#include "core/platform/core_dumps.h"
#include "vorlisk_version.h"

namespace {

// Options for scripts and benches; everything else is the argument tail.
constexpr const char* kSearchOnStart = "--search-on-start";
constexpr const char* kRowTiming = "--row-timing";

void PrintHelp() {
    std::printf(
        "Usage: vorlisk [-Soft] [--search-on-start] [--row-timing] | --help | --version\n"
        "The device window: Search lists the network video devices of every local network.\n\n"
        "  -Soft              another program may close the window with message 6024\n"
        "  --search-on-start  start a search as soon as the window has painted itself\n"
        "  --row-timing       print \"rows=N t=<epoch seconds> stall_ms=M\" for every row added\n"
        "  --help, --version  print this help or \"vorlisk VERSION\" and exit (no display "
        "needed)\n");
}

// Starts a search once the window has painted its first frame: the start-up's painting is
// no stall of the listing, and an operator's first search comes after it too.
class SearchAfterFirstPaint : public QObject {
  public:
    explicit SearchAfterFirstPaint(CVorliskDlg& dialog) : dialog_(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window's first update request paints its first frame, controls and all.
        if (event->type() == QEvent::UpdateRequest) {
            watched->removeEventFilter(this);
            // Queued: it runs once that painting is done.
            QMetaObject::invokeMethod(&dialog_, &CVorliskDlg::OnSearch, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    CVorliskDlg& dialog_;
};

}  // namespace

bool CVorliskApp::IsSoftModeTail(const QStringList& tail) {
    return tail.join(QLatin1Char(' ')) == QStringLiteral("-Soft");
}

int CVorliskApp::InitInstance(int argc, char** argv) {
    // Taken before Qt removes its own options: "-Soft -style x" is not the tail "-Soft".
    QStringList tail;
    for (int i = 1; i < argc; ++i) tail << QString::fromLocal8Bit(argv[i]);
    // Answered before QApplication exists, so they need no display.
    if (tail.contains(QStringLiteral("--help"))) {
        PrintHelp();
        return 0;
    }
    if (tail.contains(QStringLiteral("--version"))) {
        std::printf("vorlisk %s\n", vorlisk::kVersion);
        return 0;
    }
    // The window holds the HTTP password of its settings.
    vorlisk::KeepOutOfCoreDumps();
    RouteToolkitMessages();
    QApplication application(argc, argv);
    // Names the desktop entry, so Wayland shells match the window to its icon and menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.vorlisk.Vorlisk"));
    std::optional<CTranslations> translations;
    translations.emplace(QString::fromStdWString(LoadWindowSettings().language));
    const bool search_on_start = tail.removeAll(kSearchOnStart) > 0;
    DialogEnvironment environment;
    environment.print_row_timing = tail.removeAll(kRowTiming) > 0;
    // A language chosen in the settings replaces the translators at once.
    environment.switch_language = [&translations](const QString& language) {
        translations.reset();
        translations.emplace(language);
    };
    softMode = IsSoftModeTail(tail);
    environment.soft_mode = softMode;

    CVorliskDlg dialog(std::move(environment));
    SearchAfterFirstPaint search_after_first_paint(dialog);
    if (search_on_start)
        dialog.installEventFilter(&search_after_first_paint);
    dialog.exec();
    return 0;
}
