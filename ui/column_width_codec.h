// SPDX-License-Identifier: MIT
#pragma once
// The byte form of saved column widths, without Qt: a count and that many widths, 32-bit
// little-endian each, stored in the profile as two capital letters per byte ('A' + low nibble,
// 'A' + high nibble).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nullopt when the text has an odd length or a letter outside 'A'..'P'.
std::optional<std::string> DecodeProfileLetters(std::u16string_view text);
std::u16string EncodeProfileLetters(std::string_view bytes);

// The widths when `value` holds exactly `column_count` of them; nullopt for another count, a
// negative width or a value shorter than its count announces.
std::optional<std::vector<int>> DecodeColumnWidths(std::string_view value, int column_count);

// The value DecodeColumnWidths reads back: the count, then each width.
std::string EncodeColumnWidths(const std::vector<int>& widths);
