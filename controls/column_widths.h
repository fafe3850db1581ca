// SPDX-License-Identifier: MIT
#pragma once
// The saved column widths of a list: a count and that many widths, 32-bit little-endian each,
// stored in the profile as two capital letters per byte ('A' + low nibble, 'A' + high nibble).
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class QSettings;

// nullopt when the text has an odd length or a letter outside 'A'..'P'.
std::optional<QByteArray> DecodeProfileBytes(const QString& text);
QString EncodeProfileBytes(const QByteArray& bytes);

// The widths when the value holds exactly `column_count` of them; nullopt for another count or
// a value shorter than its count announces.
std::optional<std::vector<int>> ParseColumnWidths(const QByteArray& value, int column_count);

// The value ParseColumnWidths reads back: the count, then each width.
QByteArray FormatColumnWidths(const std::vector<int>& widths);

// Section "ListCtrls", key `list_id` in decimal, of the INI file at `profile_path`.
std::optional<QByteArray> ReadSavedColumnWidths(const QString& profile_path, int list_id);
// Sets that key in `profile` to the widths in the profile's letter-pair form.
void WriteColumnWidths(QSettings& profile, int list_id, const std::vector<int>& widths);
