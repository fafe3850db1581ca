// SPDX-License-Identifier: MIT
#include "app/core_texts.h"

#include <QCoreApplication>

namespace {

// Looks up the core's English messages in Qt's translations and hands that lookup back to the core
// as a callable. The English message is itself the key, so no numbering ties the two sides
// together, but the wording must match the catalogue character for character. Wide text passes
// through UTF-8 to the narrow overload, which makes the one call to Qt. The context here must stay
// equal to the "CoreText" literals in the catalogue, or no lookup would match.
constexpr char kContext[] = "CoreText";

// Read by lupdate only: the texts of the core that reach the operator through the window.
[[maybe_unused]] constexpr const char* kCatalogue[] = {
    // Upgrade results and the summary's pieces.
    QT_TRANSLATE_NOOP("CoreText",
                      "The upgrade file upload successful, equipment upgrading ... ..."),
    QT_TRANSLATE_NOOP("CoreText", "The upgrade file transfer failed \uFF01 "),
    QT_TRANSLATE_NOOP("CoreText", "Network anomaly,the upgrade file transfer failed \uFF01"),
    QT_TRANSLATE_NOOP("CoreText", "not started (cancelled)"),
    QT_TRANSLATE_NOOP("CoreText", "upload complete"),
    QT_TRANSLATE_NOOP("CoreText", "the device reports a failed transfer"),
    QT_TRANSLATE_NOOP("CoreText", "the package file cannot be read"),
    QT_TRANSLATE_NOOP("CoreText", "the package file is empty"),
    QT_TRANSLATE_NOOP("CoreText", "the package is 2 GiB or larger"),
    QT_TRANSLATE_NOOP("CoreText", "the address cannot be resolved"),
    QT_TRANSLATE_NOOP("CoreText", "no socket could be opened"),
    QT_TRANSLATE_NOOP("CoreText", "no connection"),
    QT_TRANSLATE_NOOP("CoreText", "the device did not answer the upgrade command"),
    QT_TRANSLATE_NOOP("CoreText", "the connection broke during the upload"),
    QT_TRANSLATE_NOOP("CoreText", "cancelled"),
    QT_TRANSLATE_NOOP("CoreText", "no completion code from the device"),
    // The probe.
    QT_TRANSLATE_NOOP("CoreText", "Warnning!! This IP address is  existed!"),
    QT_TRANSLATE_NOOP("CoreText", "This IP address is available!"),
    QT_TRANSLATE_NOOP("CoreText", "This IP address could not be checked: "),
    // P2P save refusals and query failures.
    QT_TRANSLATE_NOOP("CoreText", "The P2P user ID must not contain \":\"."),
    QT_TRANSLATE_NOOP("CoreText", "The P2P user ID is longer than 31 bytes."),
    QT_TRANSLATE_NOOP("CoreText", "The P2P password is longer than 31 bytes."),
    QT_TRANSLATE_NOOP("CoreText", "The P2P server address is longer than 63 bytes."),
    QT_TRANSLATE_NOOP("CoreText", "The P2P settings are too long for one request."),
    QT_TRANSLATE_NOOP("CoreText",
                      "A P2P value holds a character the device text encoding cannot carry."),
    QT_TRANSLATE_NOOP("CoreText",
                      "A P2P value holds a character other than ASCII and the device text "
                      "encoding is Automatic: choose the device's encoding to write it."),
    QT_TRANSLATE_NOOP("CoreText", "the device's IP address is not a dotted IPv4 address"),
    QT_TRANSLATE_NOOP("CoreText", "the device cannot be reached (connection refused or no route)"),
    QT_TRANSLATE_NOOP("CoreText", "the device did not answer in time"),
    QT_TRANSLATE_NOOP("CoreText", "the device closed the connection without an answer"),
    QT_TRANSLATE_NOOP("CoreText", "the device refused the HTTP user name or password"),
    QT_TRANSLATE_NOOP("CoreText", "the device's answer does not hold the value"),
    QT_TRANSLATE_NOOP("CoreText", "the request is too long for the device"),
};

}  // namespace

// A message without a translation comes back as its English text, so callers need no check for a
// missing entry. Only whole entries match: "This IP address could not be checked: " is translated
// on its own, and a sentence with a reason already appended would not be found.
QString TranslateCoreText(const std::string& english) {
    return QCoreApplication::translate(kContext, english.c_str());
}

std::wstring TranslateCoreText(const std::wstring& english) {
    // toStdString() yields UTF-8 in a std::string, so this selects the narrow overload and does
    // not call itself.
    return TranslateCoreText(QString::fromStdWString(english).toStdString()).toStdWString();
}

vorlisk::TextTranslation CoreTextTranslation() {
    // The wide argument picks the std::wstring overload. The lambda captures nothing, so it can be
    // kept for any length of time, and it queries Qt on each call instead of fixing a language
    // when it is created.
    return [](const std::wstring& english) { return TranslateCoreText(english); };
}
