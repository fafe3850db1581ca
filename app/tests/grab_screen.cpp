// Saves the whole X screen as a PNG: vorlisk-grab-screen FILE (uses $DISPLAY).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this must come first;
    // it also replaces any value the caller has set.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlisk-grab-screen FILE.png\n");
        return 2;
    }
    // Window id 0 means the whole screen.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (screen.isNull() || !screen.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "vorlisk-grab-screen: could not grab or save the screen\n");
        return 1;
    }
    return 0;
}
