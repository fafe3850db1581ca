// SPDX-License-Identifier: MIT
#include "winapp/skin.h"

#include <commctrl.h>

#include <algorithm>

#include "winapp/logic/dialog_scale.h"

namespace vorlisk::winapp {
namespace {

// Draws the window's background picture, lays it under any part of the client area, and paints the
// close button. Backdrop::Paint goes through Picture, BandRow and Mix only when it has no
// stretched copy of the right size, and otherwise just copies the part asked for. CloseButton
// hooks its window with a subclass that follows the pointer, and Draw picks its colours from the
// item's state and the hover flag kept there.
constexpr int kTopBandRows = 25;
constexpr int kBottomBandRows = 13;
constexpr COLORREF kBandTop = RGB(116, 129, 167);
constexpr COLORREF kBandBottom = RGB(32, 43, 76);
constexpr COLORREF kBandLastRow = RGB(77, 90, 128);
constexpr COLORREF kBody = RGB(192, 192, 192);

// Linear step in whole numbers, with half a step added before a division that truncates towards
// zero. Red from 116 to 32 at step 12 of 23 is 116 + (-2016 + 23) / 46 = 116 - 43 = 73. `steps`
// must not be zero.
int Mix(int from, int to, int step, int steps) {
    return from + ((to - from) * step * 2 + steps) / (2 * steps);
}

// Row `row` of the top band; the bottom band repeats its first rows.
COLORREF BandRow(int row) {
    // The last row stands outside the shading and is lighter than the row above it. The bottom
    // band has 13 rows, so it never gets this far.
    if (row == kTopBandRows - 1)
        return kBandLastRow;
    // 25 rows less the last leave rows 0 to 23, which is 23 steps; row 0 comes out as kBandTop
    // exactly.
    const int steps = kTopBandRows - 2;
    return RGB(Mix(GetRValue(kBandTop), GetRValue(kBandBottom), row, steps),
               Mix(GetGValue(kBandTop), GetGValue(kBandBottom), row, steps),
               Mix(GetBValue(kBandTop), GetBValue(kBandBottom), row, steps));
}

void FillRow(HDC dc, int y, COLORREF colour) {
    const RECT row{0, y, kPictureWidth, y + 1};
    UniqueBrush brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &row, brush.Get());
}

// The picture, drawn once into a bitmap compatible with the screen.
HBITMAP Picture(HDC like) {
    // Kept until the process ends and shared by every Backdrop, so callers borrow the handle and
    // must not delete it.
    static UniqueBitmap picture;
    if (picture)
        return picture.Get();
    // Made from `like`, not from the memory context below: a new memory context holds a monochrome
    // bitmap, and a bitmap compatible with it would lose the colours.
    picture.Reset(::CreateCompatibleBitmap(like, kPictureWidth, kPictureHeight));
    UniqueMemoryDc memory(::CreateCompatibleDC(like));
    // Declared after `memory`, so the bitmap is deselected before that context goes. A bitmap can
    // be in only one context at a time, and Paint selects this one into another.
    Selection selected(memory.Get(), picture.Get());
    const RECT body{0, 0, kPictureWidth, kPictureHeight};
    UniqueBrush grey(::CreateSolidBrush(kBody));
    ::FillRect(memory.Get(), &body, grey.Get());
    for (int row = 0; row < kTopBandRows; ++row) FillRow(memory.Get(), row, BandRow(row));
    // Painted over the grey body from row 600 - 13 = 587 down.
    for (int row = 0; row < kBottomBandRows; ++row)
        FillRow(memory.Get(), kPictureHeight - kBottomBandRows + row, BandRow(row));
    return picture.Get();
}

// With `round` set the ground is an ellipse on the band's dark blue; otherwise it fills the whole
// rectangle.
struct CloseLook {
    COLORREF ground;
    COLORREF cross;
    bool round;
};

constexpr CloseLook kNormal{RGB(173, 216, 240), RGB(220, 0, 0), false};
constexpr CloseLook kHover{RGB(173, 216, 240), RGB(255, 182, 193), false};
constexpr CloseLook kPressed{RGB(70, 110, 180), RGB(128, 0, 0), true};
constexpr CloseLook kDisabled{RGB(200, 200, 200), RGB(128, 128, 128), false};

}  // namespace

void Backdrop::Paint(HDC dc, const RECT& client, const RECT& part, int x, int y) {
    const SIZE size{client.right - client.left, client.bottom - client.top};
    UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    // A new size is the only reason to stretch again; a repaint at the same size costs one copy.
    if (!stretched_ || size.cx != size_.cx || size.cy != size_.cy) {
        const WindowDc screen(nullptr);  // `dc` may be a memory one, holding a monochrome bitmap
        // Reset deletes the former bitmap, which is free by now because each Paint ends its
        // selection on return.
        stretched_.Reset(::CreateCompatibleBitmap(screen.Get(), size.cx, size.cy));
        size_ = size;
        UniqueMemoryDc picture(::CreateCompatibleDC(dc));
        Selection picture_selected(picture.Get(), Picture(screen.Get()));
        // COLORONCOLOR, set next, drops surplus rows and columns when shrinking; the default mode
        // would combine their bits and change the colours. This selection ends with the block,
        // before the same bitmap is selected again for the copy.
        Selection selected(memory.Get(), stretched_.Get());
        ::SetStretchBltMode(memory.Get(), COLORONCOLOR);
        ::StretchBlt(memory.Get(), 0, 0, size.cx, size.cy, picture.Get(), 0, 0, kPictureWidth,
                     kPictureHeight, SRCCOPY);
    }
    Selection selected(memory.Get(), stretched_.Get());
    ::BitBlt(dc, x, y, part.right - part.left, part.bottom - part.top, memory.Get(), part.left,
             part.top, SRCCOPY);
}

// Deletes the fonts held before, so every control using them needs WM_SETFONT afterwards, as
// ApplyCaptionsAndFonts does.
void SkinFonts::Create(int dpi, bool chinese) {
    dialog.Reset(::CreateFontW(-ScaleFrom96(10, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               chinese ? GB2312_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                               chinese ? L"Microsoft YaHei UI" : L"MS Shell Dlg 2"));
    // A positive height measures the whole character cell, while the negative one above measures
    // the characters without their internal leading.
    title.Reset(::CreateFontW(ScaleFrom96(14, dpi), 0, 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, L"\u5B8B\u4F53"));
}

// The subclass keeps a pointer to this object, which must therefore stay at its address; the
// destructor removes the hook by the same procedure and id.
CloseButton::CloseButton(HWND button) : button_(button) {
    ::SetWindowSubclass(button_, &CloseButton::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

CloseButton::~CloseButton() {
    ::RemoveWindowSubclass(button_, &CloseButton::Subclass, 1);
}

void CloseButton::Draw(const DRAWITEMSTRUCT& item) const {
    // The order decides: a pressed button usually has the pointer on it too, and must look
    // pressed, not hovered.
    const CloseLook& look = (item.itemState & ODS_DISABLED)   ? kDisabled
                            : (item.itemState & ODS_SELECTED) ? kPressed
                            : hovering_                       ? kHover
                                                              : kNormal;
    const RECT& r = item.rcItem;
    HDC dc = item.hDC;
    UniqueBrush ground(::CreateSolidBrush(look.ground));
    if (look.round) {
        UniqueBrush band(::CreateSolidBrush(kBandBottom));
        ::FillRect(dc, &r, band.Get());
        Selection brush(dc, ground.Get());
        // Without an outline the ellipse ends one pixel short at the right and bottom, which the +
        // 1 makes up.
        Selection pen(dc, ::GetStockObject(NULL_PEN));
        ::Ellipse(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    } else {
        ::FillRect(dc, &r, ground.Get());
    }
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Three tenths of the shorter side, but at least 2: a 20 by 16 button gets an inset of 48 / 10
    // = 4 and a pen of 16 / 6 = 2.
    const int inset = std::max(2, std::min(width, height) * 3 / 10);
    UniquePen cross(::CreatePen(PS_SOLID, std::max(2, std::min(width, height) / 6), look.cross));
    Selection pen(dc, cross.Get());
    ::MoveToEx(dc, r.left + inset, r.top + inset, nullptr);
    ::LineTo(dc, r.right - inset, r.bottom - inset);
    ::MoveToEx(dc, r.right - inset, r.top + inset, nullptr);
    ::LineTo(dc, r.left + inset, r.bottom - inset);
}

void CloseButton::SetHovering(bool hovering) {
    // Mouse moves come in streams; only a real change may cause a repaint.
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    ::InvalidateRect(button_, nullptr, TRUE);
}

LRESULT CALLBACK CloseButton::Subclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                       DWORD_PTR self) {
    auto* button = reinterpret_cast<CloseButton*>(self);
    switch (message) {
        case WM_MOUSEMOVE:
            // Not while a drag from elsewhere holds the left button.
            if (!(w & MK_LBUTTON) || button->hovering_) {
                // One request brings one WM_MOUSELEAVE, so it is made anew each time hovering
                // begins. Without it the hover look would stay after the pointer has gone.
                if (!button->hovering_) {
                    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                    ::TrackMouseEvent(&track);
                }
                button->SetHovering(true);
            }
            break;
        case WM_MOUSELEAVE:
        case WM_KILLFOCUS:
            button->SetHovering(false);
            break;
        default:
            break;
    }
    // Every message goes on to the button, which still needs them for its own pressing and focus.
    return ::DefSubclassProc(window, message, w, l);
}

}  // namespace vorlisk::winapp
