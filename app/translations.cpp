// SPDX-License-Identifier: MIT
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

QLocale LocaleOfLanguage(const QString& language) {
    if (language.isEmpty())
        return QLocale::system();
    return QLocale(language);
}

// Needs the application object. For a program in /usr/bin the result is
// /usr/bin/../share/vorlisk/translations.
QString TranslationsFolder() {
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/vorlisk/translations"));
}

// Each translator is installed only if its file loads, and its flag is true only if both steps
// succeed. The two are independent: one may be missing.
CTranslations::CTranslations(const QString& language) {
    const QLocale locale = LocaleOfLanguage(language);
    own_loaded_ =
        own_.load(locale, QStringLiteral("vorlisk"), QStringLiteral("_"), TranslationsFolder()) &&
        QCoreApplication::installTranslator(&own_);
    qt_loaded_ = qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&qt_);
}

// Removes only what was installed, while the translators still exist.
CTranslations::~CTranslations() {
    if (own_loaded_)
        QCoreApplication::removeTranslator(&own_);
    if (qt_loaded_)
        QCoreApplication::removeTranslator(&qt_);
}
