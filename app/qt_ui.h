// SPDX-License-Identifier: MIT
#pragma once
// The window logic's texts and geometry in Qt's types: the catalogue through Qt's translators
// (so Qt Linguist's .qm files apply), rectangles and sizes as QRect and QSize.
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "core/common/text_translation.h"
#include "ui/dialog_layout.h"
#include "ui/texts.h"

// The catalogue in the language of the installed translators.
const vorlisk::ui::Catalogue& QtCatalogue();
QString Tr(vorlisk::ui::TextId id);
// A core outcome text (English, UTF-8) in the operator's language.
QString TranslateCoreText(const std::string& english);
std::wstring TranslateCoreText(const std::wstring& english);
// For the core's messages with their own translation step.
vorlisk::TextTranslation CoreTextTranslation();

inline QRect ToQRect(const vorlisk::ui::Rect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}
inline QSize ToQSize(const vorlisk::ui::Size& size) {
    return QSize(size.width, size.height);
}
inline vorlisk::ui::Size FromQSize(const QSize& size) {
    return {size.width(), size.height()};
}

// The layout's rules with Qt's types.
inline QRect PlaceControl(const vorlisk::ui::TemplateControl& control, const QSize& extra) {
    return ToQRect(vorlisk::ui::PlaceControl(control, FromQSize(extra)));
}
inline QSize SmallestWindowSize(const QSize& available) {
    return ToQSize(vorlisk::ui::SmallestWindowSize(FromQSize(available)));
}
inline QSize FirstWindowSize(const QSize& available, int scroll_bar_extent) {
    return ToQSize(vorlisk::ui::FirstWindowSize(FromQSize(available), scroll_bar_extent));
}
inline QSize TemplatePixels() {
    return ToQSize(vorlisk::ui::DialogUnitsToPixels(vorlisk::ui::kDialogUnits));
}
