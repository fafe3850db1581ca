// SPDX-License-Identifier: MIT
#include "ui/column_width_codec.h"

#include <cstdint>

namespace {

// Turns column widths into a byte string and back, and byte strings into letters and back. The
// bytes hold a count and then each width, all as 32-bit numbers with the low byte first. Letters
// take two per byte, A to P, low half first. Decoders give nullopt for malformed input and no
// partial result. The reader here does not check its range, so callers must make sure four bytes
// follow the offset.
int32_t ReadLittleEndian32(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return static_cast<int32_t>(value);
}

void AppendLittleEndian32(std::string& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(bits >> (8 * i) & 0xFF));
}

}  // namespace

// Widths 100 and 80 give 12 bytes: 02 00 00 00, 64 00 00 00, 50 00 00 00.
std::string EncodeColumnWidths(const std::vector<int>& widths) {
    std::string value;
    AppendLittleEndian32(value, static_cast<int32_t>(widths.size()));
    for (int width : widths) AppendLittleEndian32(value, width);
    return value;
}

std::optional<std::string> DecodeProfileLetters(std::u16string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int low = static_cast<int>(text[i]) - 'A';
        const int high = static_cast<int>(text[i + 1]) - 'A';
        // Only capital A to P are accepted. "EG" gives low 4 and high 6, the byte 0x64.
        if (low < 0 || low > 15 || high < 0 || high > 15)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

std::u16string EncodeProfileLetters(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        // Unsigned first, so that a byte of 0x80 or more does not shift as a negative number and
        // give a letter outside A to P.
        const auto value = static_cast<uint8_t>(byte);
        text += static_cast<char16_t>('A' + (value & 0x0F));
        text += static_cast<char16_t>('A' + (value >> 4));
    }
    return text;
}

std::optional<std::vector<int>> DecodeColumnWidths(std::string_view value, int column_count) {
    // The size is tested first because reading the count needs four bytes. A count for another
    // number of columns is refused.
    if (value.size() < 4 || ReadLittleEndian32(value, 0) != column_count || column_count < 0)
        return std::nullopt;
    // The count is known not to be negative here, so the cast is exact. Two columns need 12 bytes;
    // bytes beyond that are ignored.
    if (value.size() < 4 + 4 * static_cast<size_t>(column_count))
        return std::nullopt;
    std::vector<int> widths;
    for (int i = 0; i < column_count; ++i) {
        const int32_t width = ReadLittleEndian32(value, 4 + 4 * static_cast<size_t>(i));
        if (width < 0)
            return std::nullopt;
        widths.push_back(width);
    }
    return widths;
}
