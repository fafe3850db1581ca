// SPDX-License-Identifier: MIT
#include "app/qt_ui.h"

#include <QCoreApplication>

// Keeps one catalogue for the whole program, built on the first call, and answers every lookup
// here through it. The other functions convert its wide strings to the type their callers need.
const vorlisk::ui::Catalogue& QtCatalogue() {
    static const vorlisk::ui::Catalogue catalogue([](const char* context, const char* english) {
        // translate returns the English text itself when no installed translator knows it.
        return QCoreApplication::translate(context, english).toStdString();
    });
    return catalogue;
}

QString Tr(vorlisk::ui::TextId id) {
    return QString::fromStdWString(QtCatalogue().Text(id));
}

QString TranslateCoreText(const std::string& english) {
    return QString::fromStdWString(QtCatalogue().Core(english));
}

std::wstring TranslateCoreText(const std::wstring& english) {
    return QtCatalogue().Core(english);
}

vorlisk::TextTranslation CoreTextTranslation() {
    return [](const std::wstring& english) { return TranslateCoreText(english); };
}
