// SPDX-License-Identifier: MIT
#pragma once
// The window's skin drawn by GDI: the background picture (top band shading from blue-grey to
// dark blue, light grey body, bottom band), the owner-drawn close button with its four states,
// and the fonts of the captions and the title label.
#include <windows.h>

#include "winapp/win32_handles.h"

namespace vorlisk::winapp {

// The picture's own size; it is stretched over the whole client area.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
constexpr int kDragBandHeight = 26;  // at 96 DPI: the top band, by which the window is dragged

// The picture stretched over the client area once per size, its parts copied from there: the
// window's paint and each label's background (a stretch of the whole picture under every
// label would cost each repaint of the status line more than its text).
class Backdrop {
  public:
    // Copies `part` (client coordinates) of a client area sized as `client` to `dc` at (x, y).
    void Paint(HDC dc, const RECT& client, const RECT& part, int x, int y);

  private:
    UniqueBitmap stretched_;
    SIZE size_{};
};

struct SkinFonts {
    UniqueFont dialog;  // captions, fields and the list
    UniqueFont title;   // the title label: "宋体", 14 logical units at 96 DPI

    void Create(int dpi, bool chinese);
};

// The close button (an owner-drawn push button): normal, pointer over it, pressed, disabled.
class CloseButton {
  public:
    explicit CloseButton(HWND button);
    CloseButton(const CloseButton&) = delete;
    CloseButton& operator=(const CloseButton&) = delete;
    ~CloseButton();

    void Draw(const DRAWITEMSTRUCT& item) const;

  private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                     DWORD_PTR self);
    void SetHovering(bool hovering);

    HWND button_;
    bool hovering_ = false;
};

}  // namespace vorlisk::winapp
