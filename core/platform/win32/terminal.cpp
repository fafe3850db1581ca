// SPDX-License-Identifier: MIT
#include "core/platform/terminal.h"

#include <windows.h>

namespace vorlisk {

// A console handle answers GetConsoleMode; a pipe or file does not.
bool IsTerminal(StandardStream stream) {
    DWORD which = STD_INPUT_HANDLE;
    if (stream == StandardStream::kOutput)
        which = STD_OUTPUT_HANDLE;
    else if (stream == StandardStream::kError)
        which = STD_ERROR_HANDLE;
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Windows has no wcwidth: the combining marks and the wide East Asian blocks a device name may
// hold, as wcwidth counts them in a UTF-8 locale.
constexpr Range kCombining[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},
                                {0x0610, 0x061A}, {0x064B, 0x065F}, {0x200B, 0x200F},
                                {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}};
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},  {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},  {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};

template <size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

}  // namespace

int TerminalColumns(char32_t c) {
    if (c == 0)
        return 0;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    if (InRanges(c, kCombining))
        return 0;
    return InRanges(c, kWide) ? 2 : 1;
}

}  // namespace vorlisk
