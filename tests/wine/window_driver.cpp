// SPDX-License-Identifier: MIT
// window-driver.exe: drives and reads the Vorlisk window from another process of the same
// wineserver, for the window tests. Reads one command a line on stdin, answers one line
// starting "ok" or "error" on stdout (a "rows" answer is followed by one line per row):
//   target [TITLE]         the id commands below act on the open dialog (or progress dialog)
//                          titled TITLE (on the window again without one)
//   rows [ID]              every row of list view ID (the device list without one), its cells
//                          tab-separated (LVM_GETITEMTEXTW)
//   header COLUMN          the header item's text and "up", "down" or "none"
//   widths                 every list column's width, blank-separated
//   image ROW              the image index of the row's first cell (-2: none)
//   clipboard              the clipboard's text, each CR LF shown as "|", a lone CR or LF as "?"
//   text ID                the control's text
//   press ID               the command of control ID (WM_COMMAND, as a click sends it)
//   key VK[+VK...]         keys pressed in order and released in reverse (SendInput)
//   address ID A.B.C.D     sets an address control (IPM_SETADDRESS)
//   filedialog PATH        types PATH into the open file dialog and presses its OK
//   point ID [ROW]         screen position of the control's centre (of a list row's)
//   clickheader COLUMN     the list's header item clicked (its button messages)
//   hscroll ID [DX]        the list scrolled sideways by DX pixels; how far it is scrolled now
//   box [ok|cancel]        the open message box's text, answered with the button
//   dialog TITLE           the texts of the window's open dialog titled TITLE
//   screenshot FILE        the window's pixels as a 24-bit BMP file
//   post MESSAGE W L       posts a message to the window
//   focus                  the id of the control that has the focus in the window's thread
//   rect [ID]              the control's (the window's) screen rectangle: left top right bottom
//   resize W H             sets the window's size
//   settle                 has every paint that waits done now, as the window's loop would
//   repaint                the window and every control invalidated, erased and painted anew

#include <algorithm>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lets a test script operate a running window through lines of text. main finds the window once
// and hands every command line to Driver::Run, which parses the words, calls the matching member
// and returns the answer to be printed. The "target" command sets state that lasts: later commands
// with a control ID act on the chosen dialog, while others such as header, widths and post stay
// with the main window. Messages that take pointers to list or header items go through a
// RemoteBuffer, because a pointer of this process means nothing in the window's.
constexpr const wchar_t* kWindowClass = L"VorliskWindow";
// Control ID of the device list. It must equal the ID the window gives its list; "rows" falls back
// to it, and the header, widths and image commands use nothing else.
constexpr int kDeviceList = 1000;

// Converts in two calls, the first to learn the size. The length is passed explicitly, so no
// terminator is counted. Empty text returns early, since the system function treats a length of 0
// as an error.
std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                          nullptr, nullptr);
    return out;
}

// For empty text the sizing call returns 0 and the result is an empty string.
std::wstring Wide(const std::string& text) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// The system carries WM_GETTEXT across processes itself, so a local array will do here. At most
// 2047 characters come back, and a null window leaves the text empty, so "text" with an unknown ID
// answers "ok" with nothing after it.
std::wstring WindowText(HWND window) {
    wchar_t text[2048] = {};
    ::SendMessageW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    return text;
}

// Memory in the window's process, for the list view messages that take pointers.
class RemoteBuffer {
  public:
    // Any failure leaves address_ null, so callers can ask Valid() before they use the buffer.
    RemoteBuffer(HWND window, size_t size) : size_(size) {
        DWORD process_id = 0;
        ::GetWindowThreadProcessId(window, &process_id);
        // The three rights serve allocating and freeing, Read and Write in that order.
        process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 process_id);
        if (process_)
            address_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    // A copy would release the same remote memory and close the same handle twice.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    // The memory is released first, as that needs the process handle. MEM_RELEASE requires a size
    // of 0 and frees the whole block.
    ~RemoteBuffer() {
        if (address_)
            ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_)
            ::CloseHandle(process_);
    }
    bool Valid() const { return address_ != nullptr; }
    // An address in the window's process. It may be put into messages and item structures but must
    // not be dereferenced here.
    char* Address() const { return static_cast<char*>(address_); }
    // Offset and size are not checked against the block, so the caller has to stay within the size
    // it asked for. Read follows the same rule.
    bool Write(size_t offset, const void* data, size_t size) const {
        return ::WriteProcessMemory(process_, Address() + offset, data, size, nullptr) != 0;
    }
    bool Read(size_t offset, void* data, size_t size) const {
        return ::ReadProcessMemory(process_, Address() + offset, data, size, nullptr) != 0;
    }

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

// Room for a text in characters, the terminator included.
constexpr size_t kTextChars = 1024;

// Lays out the remote block as the item structure followed by the text, with pszText pointing just
// behind the structure in the window's own address space. The structure is written as this process
// lays it out, so both programs must have the same pointer size.
std::wstring CellText(HWND list, const RemoteBuffer& buffer, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kTextChars;
    item.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + sizeof(LVITEMW));
    buffer.Write(0, &item, sizeof item);
    const auto length =
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(buffer.Address()));
    // The message returns the number of characters without the terminator, so exactly that many
    // are read back.
    std::wstring text(static_cast<size_t>(length), L'\0');
    buffer.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    return text;
}

class Driver {
  public:
    explicit Driver(HWND window) : window_(window), target_(window) {}

    std::string Run(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "target") {
            std::string title;
            std::getline(words >> std::ws, title);
            return Target(Wide(title));
        }
        if (command == "rows") {
            int list = kDeviceList;
            words >> list;
            return Rows(list);
        }
        if (command == "header") {
            int column = 0;
            words >> column;
            return Header(column);
        }
        if (command == "widths")
            return Widths();
        if (command == "clickheader") {
            int column = 0;
            words >> column;
            return ClickHeader(column);
        }
        if (command == "hscroll") {
            int control = kDeviceList;
            int by = 0;
            words >> control >> by;
            HWND list = ::GetDlgItem(target_, control);
            if (by != 0)
                ListView_Scroll(list, by, 0);
            return "ok " + std::to_string(::GetScrollPos(list, SB_HORZ));
        }
        if (command == "image") {
            int row = 0;
            words >> row;
            return Image(row);
        }
        if (command == "clipboard")
            return Clipboard();
        int id = 0;
        if (command == "text" && words >> id)
            return "ok " + Utf8(WindowText(::GetDlgItem(target_, id)));
        if (command == "press" && words >> id) {
            ::PostMessageW(target_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(target_, id)));
            return "ok";
        }
        if (command == "key") {
            std::string keys;
            words >> keys;
            return Keys(keys);
        }
        if (command == "address" && words >> id) {
            unsigned a = 0, b = 0, c = 0, d = 0;
            char dot = 0;
            words >> a >> dot >> b >> dot >> c >> dot >> d;
            ::SendMessageW(::GetDlgItem(target_, id), IPM_SETADDRESS, 0,
                           static_cast<LPARAM>(MAKEIPADDRESS(a, b, c, d)));
            return "ok";
        }
        if (command == "filedialog") {
            std::string path;
            std::getline(words >> std::ws, path);
            return FileDialog(Wide(path));
        }
        if (command == "point" && words >> id) {
            int row = -1;
            words >> row;
            return Point(id, row);
        }
        if (command == "box") {
            std::string answer = "ok";
            words >> answer;
            return Box(answer == "cancel" ? IDCANCEL : IDOK);
        }
        if (command == "dialog") {
            std::string title;
            std::getline(words >> std::ws, title);
            return Dialog(Wide(title));
        }
        if (command == "progress")
            return Progress();
        if (command == "screenshot") {
            std::string path;
            std::getline(words >> std::ws, path);
            return Screenshot(Wide(path));
        }
        if (command == "focus")
            return Focus();
        if (command == "rect") {
            RECT place{};
            ::GetWindowRect(words >> id ? ::GetDlgItem(target_, id) : window_, &place);
            return "ok " + std::to_string(place.left) + " " + std::to_string(place.top) + " " +
                   std::to_string(place.right) + " " + std::to_string(place.bottom);
        }
        if (command == "resize") {
            int width = 0, height = 0;
            if (words >> width >> height) {
                ::SetWindowPos(window_, nullptr, 0, 0, width, height,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                return Settle();
            }
        }
        if (command == "settle")
            return Settle();
        if (command == "repaint") {
            ::RedrawWindow(window_, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            return Settle();
        }
        if (command == "post") {
            unsigned message = 0;
            unsigned long long w = 0, l = 0;
            if (words >> message >> w >> l) {
                ::PostMessageW(window_, message, static_cast<WPARAM>(w), static_cast<LPARAM>(l));
                return "ok";
            }
        }
        return "error unknown command: " + line;
    }

  private:
    // When no dialog has the title, the former target stays in force. Closing a dialog does not
    // reset the target either, so a test should choose a new one afterwards.
    std::string Target(const std::wstring& title) {
        if (title.empty()) {
            target_ = window_;
            return "ok";
        }
        HWND dialog = OwnedForm(title);
        if (!dialog)
            return "error no dialog " + Utf8(title);
        target_ = dialog;
        return "ok";
    }

    std::string Rows(int id) {
        HWND list = ::GetDlgItem(target_, id);
        // One buffer serves the whole table; CellText writes the item afresh for each cell.
        RemoteBuffer buffer(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
        if (!buffer.Valid())
            return "error no memory in the window's process";
        const int rows = ListView_GetItemCount(list);
        const int columns = Header_GetItemCount(ListView_GetHeader(list));
        // The row count comes first so that the reader knows how many further lines belong to this
        // answer.
        std::string out = "ok " + std::to_string(rows);
        for (int row = 0; row < rows; ++row) {
            out += '\n';
            for (int column = 0; column < columns; ++column) {
                if (column > 0)
                    out += '\t';
                out += Utf8(CellText(list, buffer, row, column));
            }
        }
        return out;
    }

    std::string Header(int column) {
        HWND header = ListView_GetHeader(::GetDlgItem(window_, kDeviceList));
        RemoteBuffer buffer(header, sizeof(HDITEMW) + kTextChars * sizeof(wchar_t));
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_TEXT;
        item.cchTextMax = kTextChars;
        item.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + sizeof(HDITEMW));
        // The header control reads the request from remote memory and writes its answer there too,
        // so the structure has to be read back before its format flags mean anything here.
        buffer.Write(0, &item, sizeof item);
        if (!::SendMessageW(header, HDM_GETITEMW, column,
                            reinterpret_cast<LPARAM>(buffer.Address())))
            return "error no header item " + std::to_string(column);
        buffer.Read(0, &item, sizeof item);
        std::wstring text(kTextChars, L'\0');
        buffer.Read(sizeof(HDITEMW), text.data(), text.size() * sizeof(wchar_t));
        // The full 1024 characters were read; this cuts the text at its terminator.
        text.resize(wcslen(text.c_str()));
        const char* arrow = (item.fmt & HDF_SORTUP)     ? "up"
                            : (item.fmt & HDF_SORTDOWN) ? "down"
                                                        : "none";
        // The arrow word stands before the text, so a column title with blanks can still be split
        // off.
        return "ok " + std::string(arrow) + " " + Utf8(text);
    }

    // A click in the middle of the header item, sent to the header as its button messages: the
    // header and the list react as to the mouse, and no pointer is left over the header to
    // light it up later.
    std::string ClickHeader(int column) {
        HWND header = ListView_GetHeader(::GetDlgItem(window_, kDeviceList));
        RemoteBuffer buffer(header, sizeof(RECT));
        if (!::SendMessageW(header, HDM_GETITEMRECT, column,
                            reinterpret_cast<LPARAM>(buffer.Address())))
            return "error no header item " + std::to_string(column);
        RECT item{};
        buffer.Read(0, &item, sizeof item);
        const LPARAM middle =
            MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        ::SendMessageW(header, WM_LBUTTONUP, 0, middle);
        return "ok";
    }

    std::string Widths() {
        HWND list = ::GetDlgItem(window_, kDeviceList);
        std::string out = "ok";
        const int columns = Header_GetItemCount(ListView_GetHeader(list));
        for (int column = 0; column < columns; ++column)
            out += " " + std::to_string(ListView_GetColumnWidth(list, column));
        return out;
    }

    std::string Image(int row) {
        HWND list = ::GetDlgItem(window_, kDeviceList);
        RemoteBuffer buffer(list, sizeof(LVITEMW));
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        // For this message the row is named in the structure, unlike the text message, which takes
        // it as a parameter.
        item.iItem = row;
        buffer.Write(0, &item, sizeof item);
        if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buffer.Address())))
            return "error no row " + std::to_string(row);
        buffer.Read(0, &item, sizeof item);
        return "ok " + std::to_string(item.iImage);
    }

    // A clipboard without Unicode text answers "ok" with nothing after it; only a clipboard that
    // can't be opened is an error.
    static std::string Clipboard() {
        if (!::OpenClipboard(nullptr))
            return "error the clipboard is busy";
        std::wstring text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            // Copied while locked, because the memory belongs to the clipboard and may go once it
            // is closed. For the same reason it is not freed here.
            text = static_cast<const wchar_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
        std::wstring flat;
        for (size_t i = 0; i < text.size(); ++i) {
            // Keeps the answer on one line while telling the kinds of break apart: "a", CR LF,
            // "b", LF becomes "a|b?". At the last character the comparison covers just that one,
            // so a final CR counts as a lone one.
            if (text.compare(i, 2, L"\r\n") == 0) {
                flat += L'|';
                ++i;
            } else {
                flat += text[i] == L'\r' || text[i] == L'\n' ? L'?' : text[i];
            }
        }
        return "ok " + Utf8(flat);
    }

    // Turns "17+67" into four events: 17 down, 67 down, 67 up, 17 up, which is Ctrl+C. The parts
    // must be decimal numbers, as stoi throws on anything else. The events go out in one call, so
    // other input can't come between them.
    std::string Keys(const std::string& keys) {
        std::vector<WORD> codes;
        std::istringstream parts(keys);
        for (std::string part; std::getline(parts, part, '+');)
            codes.push_back(static_cast<WORD>(std::stoi(part)));
        std::vector<INPUT> inputs;
        for (WORD code : codes) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            inputs.push_back(input);
        }
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = *code;
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        ::SetForegroundWindow(window_);
        // SendInput reaches whichever window has the focus, hence the call before it that brings
        // the window to the front. It returns the number of events inserted, and fewer than asked
        // means that the input was blocked.
        const UINT sent =
            ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        return sent == inputs.size() ? "ok" : "error SendInput refused";
    }

    // The file name field of the common dialogs (cmb13, or edt1 of the old style).
    std::string FileDialog(const std::wstring& path) {
        // An empty title matches any dialog of the system's class on the window's thread, so no
        // other such dialog should be open at the time.
        HWND dialog = OwnedDialog(L"");
        if (!dialog)
            return "error no file dialog";
        HWND name = ::GetDlgItem(dialog, 0x47C);
        if (!name)
            name = ::GetDlgItem(dialog, 0x480);
        if (!name)
            return "error the dialog has no file name field";
        ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        // The path was sent and so is in place before OK is handled. The OK itself was only
        // posted, so this answer does not mean that the dialog has closed.
        return "ok";
    }

    std::string Point(int id, int row) {
        HWND control = ::GetDlgItem(target_, id);
        RECT place{};
        if (row >= 0) {
            RemoteBuffer buffer(control, sizeof(RECT));
            RECT asked{};
            asked.left = LVIR_BOUNDS;
            buffer.Write(0, &asked, sizeof asked);
            if (!::SendMessageW(control, LVM_GETITEMRECT, row,
                                reinterpret_cast<LPARAM>(buffer.Address())))
                return "error no row " + std::to_string(row);
            buffer.Read(0, &place, sizeof place);
            // The first cells in view, however far the list is scrolled sideways.
            place.left = std::max(place.left, LONG{0});
            ::MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&place), 2);
            place.right = place.left + 60;  // inside the first cells, whatever the widths
        } else {
            ::GetWindowRect(control, &place);
        }
        return "ok " + std::to_string((place.left + place.right) / 2) + " " +
               std::to_string((place.top + place.bottom) / 2);
    }

    // The message box or dialog of the window's thread (it may still be on its way to the
    // screen), with its title when one is given.
    HWND OwnedDialog(const std::wstring& title) { return OwnedWindow(L"#32770", title); }
    // A dialog of the system's or one of the window's own forms.
    HWND OwnedForm(const std::wstring& title) {
        // The classes are tried in this order and the first match wins.
        for (const wchar_t* name : {L"#32770", L"VorliskProgress", L"VorliskSettings"})
            if (HWND form = OwnedWindow(name, title))
                return form;
        return nullptr;
    }

    // A top-level window of the window's thread of class `class_name`; with `message_box`, one
    // that has a message box's text.
    HWND OwnedWindow(const std::wstring& class_name, const std::wstring& title,
                     bool message_box = false) {
        // The callback captures nothing, as the system needs a plain function pointer, so the
        // criteria and the result travel through its LPARAM. The pointers are good because the
        // enumeration ends before this function returns.
        struct Search {
            const std::wstring* class_name;
            const std::wstring* title;
            bool message_box;
            HWND found;
        } search{&class_name, &title, message_box, nullptr};
        DWORD process_id = 0;
        // Limits the search to the thread that owns the window, which keeps dialogs of other
        // programs out.
        const DWORD thread = ::GetWindowThreadProcessId(window_, &process_id);
        ::EnumThreadWindows(
            thread,
            [](HWND candidate, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                wchar_t name[64] = {};
                ::GetClassNameW(candidate, name, 64);
                if (std::wstring(name) != *s->class_name)
                    return TRUE;
                if (!s->title->empty() && WindowText(candidate) != *s->title)
                    return TRUE;
                // Message boxes share their class with other system dialogs such as the file
                // dialog; the text control with this ID tells them apart.
                if (s->message_box && !::GetDlgItem(candidate, 0xFFFF))
                    return TRUE;
                // Returning FALSE ends the enumeration, so the first match is kept. Without a
                // match found stays null.
                s->found = candidate;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::string Box(int answer) {
        HWND box = OwnedWindow(L"#32770", L"", true);
        if (!box)
            return "error no message box";
        // Title and text are read before the button is posted, because the box may be gone soon
        // after.
        const std::wstring title = WindowText(box);
        const std::wstring text = WindowText(::GetDlgItem(box, 0xFFFF));
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, answer)));
        // Each CR and each LF becomes a bar, so a CR LF pair shows as "||" here, whereas the
        // clipboard command shows it as a single one.
        std::wstring flat = text;
        for (wchar_t& c : flat)
            if (c == L'\n' || c == L'\r')
                c = L'|';
        return "ok " + Utf8(title) + "\t" + Utf8(flat);
    }

    // Lists the direct children in their stacking order, hidden ones included; Progress skips
    // those.
    std::string Dialog(const std::wstring& title) {
        HWND dialog = OwnedForm(title);
        if (!dialog)
            return "error no dialog " + Utf8(title);
        std::string out = "ok";
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            out += "\t" + std::to_string(::GetDlgCtrlID(child)) + "=" + Utf8(WindowText(child));
        return out;
    }

    // The visible labels and bars of the progress dialog: `id=text` or `id=bar:permille`.
    std::string Progress() {
        // Looks the dialog up by class each time, so it needs no "target" command first.
        HWND dialog = OwnedWindow(L"VorliskProgress", L"");
        if (!dialog)
            return "error no progress dialog";
        std::string out = "ok";
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child))
                continue;
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            // A bar has no useful text, so its position is asked for instead. PBM_GETPOS returns
            // it as the message result and needs no remote memory.
            const std::string value =
                std::wstring(name) == PROGRESS_CLASSW
                    ? "bar:" + std::to_string(::SendMessageW(child, PBM_GETPOS, 0, 0))
                    : Utf8(WindowText(child));
            out += "\t" + std::to_string(::GetDlgCtrlID(child)) + "=" + value;
        }
        return out;
    }

    std::string Screenshot(const std::wstring& path);

    std::string Focus() {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        const DWORD thread = ::GetWindowThreadProcessId(window_, nullptr);
        if (!::GetGUIThreadInfo(thread, &info))
            return "error no thread information";
        // A part of an address control answers for the control.
        HWND focus = info.hwndFocus;
        while (focus && ::GetParent(focus) && ::GetParent(focus) != window_)
            focus = ::GetParent(focus);
        return "ok " + std::to_string(focus ? ::GetDlgCtrlID(focus) : 0);
    }

    // The paints that wait are done in the window's thread before RedrawWindow returns; the
    // messages sent after them return once that thread has taken its turn again, by when it
    // has handed what it painted to the screen.
    std::string Settle() {
        ::RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        for (int turn = 0; turn < 2; ++turn) ::SendMessageW(window_, WM_NULL, 0, 0);
        return "ok";
    }

    // Set once and kept, so that an empty title can lead the target back to it.
    HWND window_;
    HWND target_;  // where the id commands act
};

// The screen's pixels under the window, dialogs on it included, as a bottom-up 24-bit BMP.
std::string Driver::Screenshot(const std::wstring& path) {
    // A paint the window's own thread runs before the pixels are read: it comes after whatever
    // the window was doing, so the picture shows what the window last set (a status line).
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT place{};
    ::GetWindowRect(window_, &place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    ::GdiFlush();
    const DWORD row_bytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD image_bytes = row_bytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + image_bytes;
    FILE* out = _wfopen(path.c_str(), L"wb");
    bool written = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                   std::fwrite(bits, image_bytes, 1, out) == 1;
    if (out)
        written = std::fclose(out) == 0 && written;
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return written ? "ok " + std::to_string(width) + "x" + std::to_string(height)
                   : "error cannot write the picture";
}

}  // namespace

int main() {
    // Searched for by class and only once, so the window has to exist before the driver starts.
    // Without it the driver prints an error and exits with 1.
    HWND window = ::FindWindowW(kWindowClass, nullptr);
    if (!window) {
        std::printf("error no Vorlisk window\n");
        return 1;
    }
    std::printf("ready\n");
    // Output to a pipe is buffered, and the test waits for this line before it sends a command;
    // the flush after each answer has the same reason.
    std::fflush(stdout);
    Driver driver(window);
    std::string line;
    while (std::getline(std::cin, line)) {
        // Drops the CR that is left when the lines arrive with CR LF endings, so that it can't
        // become part of a title or path.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty line gets no answer, so a test must not wait for one.
        if (line.empty())
            continue;
        std::printf("%s\n", driver.Run(line).c_str());
        std::fflush(stdout);
    }
    return 0;
}
