// SPDX-License-Identifier: MIT
#pragma once
// Owners of the window's system objects: each handle is released once, by its owner.
#include <windows.h>

#include <utility>

namespace vorlisk::winapp {

// Scoped owners for Win32 handles: Unique holds one handle and a release function fixed at compile
// time, and the classes after it pair calls that must match, such as BeginPaint with EndPaint. A
// null handle means empty and is not released, so a failed creation can be stored and tested.
// Locals go in reverse order, so a Selection declared after its context and its object restores
// the previous object before either is deleted.
template <typename Handle, auto Release>
class Unique {
  public:
    Unique() = default;
    explicit Unique(Handle handle) : handle_(handle) {}
    Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    Unique& operator=(Unique&& other) noexcept {
        // The source is emptied before Reset runs, so two owners never hold the same handle.
        if (this != &other)
            Reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { Reset(); }

    // Lends the handle; the owner still releases it.
    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // Releases the old handle first, so the new one must not be the handle already held: it would
    // be kept after its release.
    void Reset(Handle handle = Handle{}) {
        if (handle_ != Handle{})
            Release(handle_);
        handle_ = handle;
    }

  private:
    Handle handle_{};
};

// One instance per handle type, as Release is called with exactly that type. DeleteObject fails
// for an object still selected into a context.
template <typename Gdi>
void DeleteGdiObject(Gdi object) {
    ::DeleteObject(object);
}
// For contexts from CreateCompatibleDC; those from GetDC must go back through ReleaseDC, as in
// WindowDc.
inline void DeleteMemoryDc(HDC dc) {
    ::DeleteDC(dc);
}
inline void DestroyIconHandle(HICON icon) {
    ::DestroyIcon(icon);
}
// DestroyWindow works only on the thread that created the window.
inline void DestroyWindowHandle(HWND window) {
    ::DestroyWindow(window);
}
inline void CloseKernelHandle(HANDLE handle) {
    ::CloseHandle(handle);
}

using UniqueFont = Unique<HFONT, &DeleteGdiObject<HFONT>>;
using UniqueBrush = Unique<HBRUSH, &DeleteGdiObject<HBRUSH>>;
using UniqueBitmap = Unique<HBITMAP, &DeleteGdiObject<HBITMAP>>;
using UniquePen = Unique<HPEN, &DeleteGdiObject<HPEN>>;
using UniqueRegion = Unique<HRGN, &DeleteGdiObject<HRGN>>;
using UniqueMemoryDc = Unique<HDC, &DeleteMemoryDc>;
using UniqueIcon = Unique<HICON, &DestroyIconHandle>;
using UniqueWindow = Unique<HWND, &DestroyWindowHandle>;
using UniqueHandle = Unique<HANDLE, &CloseKernelHandle>;

// A window's device context for the length of a scope (GetDC / ReleaseDC).
class WindowDc {
  public:
    // A null window gives the context of the whole screen, as Backdrop::Paint uses it.
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_)
            ::ReleaseDC(window_, dc_);
    }
    HDC Get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint.
class PaintDc {
  public:
    // For use while handling WM_PAINT: BeginPaint also marks the window's update region as valid.
    explicit PaintDc(HWND window) : window_(window) { dc_ = ::BeginPaint(window, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { ::EndPaint(window_, &paint_); }
    HDC Get() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context until the end of a scope.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() { ::SelectObject(dc_, previous_); }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace vorlisk::winapp
