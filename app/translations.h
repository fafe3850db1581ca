// SPDX-License-Identifier: MIT
#pragma once
// The window's translation and Qt's own, for the language the operator chose or, without a
// choice, the system locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). English needs none: it is
// the source text.
#include <QLocale>
#include <QString>
#include <QTranslator>

// The settings' language values: "en", "zh_CN", or empty for the system locale.
QLocale LocaleOfLanguage(const QString& language);

// Where the .qm files are: share/vorlisk/translations beside the program's bin folder.
QString TranslationsFolder();

// Installs the translations into the application while it lives.
class CTranslations {
  public:
    explicit CTranslations(const QString& language);
    ~CTranslations();
    CTranslations(const CTranslations&) = delete;
    CTranslations& operator=(const CTranslations&) = delete;

    bool Loaded() const { return own_loaded_; }  // the window's own texts are translated

  private:
    QTranslator own_;
    QTranslator qt_;  // Qt's standard buttons and dialogs
    bool own_loaded_ = false;
    bool qt_loaded_ = false;
};
