// SPDX-License-Identifier: MIT
#include "controls/column_widths.h"

#include <QSettings>

#include "ui/column_width_codec.h"

namespace {

// Saves and reads a list's column widths through an INI profile. Writing packs the widths into
// bytes, turns those into letters and sets the key; reading undoes the letters and leaves the
// bytes for ParseColumnWidths, which needs the column count. The codec works on standard strings,
// so these functions mostly convert to and from Qt's types; the view made here borrows the array's
// bytes, which must outlive it.
std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The slash makes the first part an INI section: list 12 is stored in ListCtrls under the key 12.
QString ColumnWidthsKey(int list_id) {
    return QStringLiteral("ListCtrls/%1").arg(list_id);
}

}  // namespace

std::optional<QByteArray> DecodeProfileBytes(const QString& text) {
    // QString holds UTF-16, so its units can be viewed without a copy; the view is good as long as
    // the text is unchanged.
    auto bytes = DecodeProfileLetters(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

QString EncodeProfileBytes(const QByteArray& bytes) {
    const std::u16string text = EncodeProfileLetters(View(bytes));
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::vector<int>> ParseColumnWidths(const QByteArray& value, int column_count) {
    return DecodeColumnWidths(View(value), column_count);
}

QByteArray FormatColumnWidths(const std::vector<int>& widths) {
    const std::string value = EncodeColumnWidths(widths);
    return QByteArray(value.data(), static_cast<qsizetype>(value.size()));
}

// A missing key, undecodable letters and an empty value all give nullopt. Whether the bytes suit
// the list's columns is not checked here.
std::optional<QByteArray> ReadSavedColumnWidths(const QString& profile_path, int list_id) {
    QSettings profile(profile_path, QSettings::IniFormat);
    const QVariant value = profile.value(ColumnWidthsKey(list_id));
    if (!value.isValid())
        return std::nullopt;
    auto bytes = DecodeProfileBytes(value.toString());
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

void WriteColumnWidths(QSettings& profile, int list_id, const std::vector<int>& widths) {
    // This sets the value in the caller's object; when it reaches the disk is up to that
    // QSettings.
    profile.setValue(ColumnWidthsKey(list_id), EncodeProfileBytes(FormatColumnWidths(widths)));
}
