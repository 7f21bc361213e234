// End-to-end test of the Windows program, driven from outside as a user or a screen reader
// would, with nothing but what any program may use: it starts korvane.exe, finds its window and
// the controls by their places, reads their texts and fonts, types and clicks, reads colours off
// the screen and the error box off the desktop, and checks how the program ends.
//
//   korvane_driver KORVANE.EXE SCENARIO [SCREENSHOT_FOLDER]
//   korvane_driver SETUP.EXE install
// Scenarios: window, keys, table-keys, show-states, small-screen, dpi-144, command-line, install.
// Exit code 0 when all checks pass; each failed check is printed.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Raised by check() and turned into the exit code by wmain. A failed check does not stop a
// scenario.
int failures = 0;

// Two calls: the first, without a buffer, gives the length in bytes, the second converts. The size
// is passed explicitly, so no terminating zero is counted and the result holds the text alone.
std::string narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

// Returns in either case, so a caller that needs a handle it has just checked must test it again
// itself. The flush brings the line out at once, even if the driver is ended while it waits later
// on.
void check(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    } else {
        std::printf("ok: %s\n", what.c_str());
    }
    std::fflush(stdout);
}

void step(const char* name) {
    std::printf("== %s\n", name);
    std::fflush(stdout);
}

// Polls about every 20 ms and asks once more after the last sleep, so a condition that comes true
// during that sleep still counts. The time spent inside `condition` is not counted: with a slow
// one, such as reading pixels, the wait takes longer than `milliseconds`.
bool wait_for(const std::function<bool()>& condition, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

// Sends WM_GETTEXT itself because GetWindowTextW does not fetch the text of a control in another
// process. The time limit keeps a hung program from hanging the driver; `copied` starts at 0, so a
// call that brings nothing gives an empty text. Texts are cut at 4095 characters.
std::wstring text_of(HWND hwnd) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                        5000, &copied);
    return {buffer, copied};
}

std::wstring class_of(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Owns one running program and its handles. `window` stays null if the program did not start or
// showed no window in time, which is why scenarios test it before they go on.
struct Program {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;

    Program(const std::wstring& exe, const std::wstring& arguments, int show = -1) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // With the default of -1 the flag stays off and the program is told nothing about how to
        // show itself. A value from 0 up is handed over as a shortcut's "Run" setting is.
        if (show >= 0) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = static_cast<WORD>(show);
        }
        // CreateProcessW may write into the command line, so it has to be a buffer of our own. The
        // quotes keep a path with spaces together as the first argument.
        std::wstring command = L"\"" + exe + L"\" " + arguments;
        if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
            check(false, "start " + narrow(exe));
            return;
        }
        // Found once shown, as a user first sees it (minimized windows count as shown): the
        // window exists a moment before its show state is set.
        wait_for(
            [this] {
                window = find(L"KorvaneForm", L"Korvane Calculator");
                return window != nullptr && IsWindowVisible(window);
            },
            30000);
        check(window != nullptr, "the window appears");
        // Lets the program finish its start and wait for input before keys are sent to it.
        WaitForInputIdle(process.hProcess, 5000);
    }
    // Ends a program that still runs, so that a scenario that returns early leaves no window
    // behind for the next one to meet. TerminateProcess only starts the ending, hence the second
    // wait. A null handle means that nothing was started.
    ~Program() {
        if (process.hProcess == nullptr) return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 5000);
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    // A copy would close the same handles a second time.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // A top-level window of this process.
    HWND find(const wchar_t* window_class, const wchar_t* title) const {
        HWND found = nullptr;
        // Each search goes on behind the window found last. The process id sorts out windows of
        // other programs, which matters for system classes such as "#32770" that many programs
        // use. A null title matches whatever the title is.
        while ((found = FindWindowExW(nullptr, found, window_class, title)) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(found, &pid);
            if (pid == process.dwProcessId) return found;
        }
        return nullptr;
    }

    // Empty while the program still runs after the wait. Comparing the result with 0u therefore
    // fails both for a program that hangs and for one that ended with another code.
    std::optional<DWORD> exit_code(int milliseconds = 10000) const {
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) !=
            WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // GetFocus sees just the calling thread's windows; for the program's window its thread has to
    // be asked by id. The result is null while none of that thread's windows has the keyboard.
    HWND focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
        return info.hwndFocus;
    }
};

struct Child {
    HWND hwnd;
    std::wstring window_class;
    RECT rect;  // on the form's client area
};

// Gathers the children in the order in which Windows enumerates them, deeper descendants included.
std::vector<Child> children_of(HWND parent) {
    std::vector<Child> children;
    auto* list = &children;
    // The callback can capture nothing, so the vector travels through the LPARAM.
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* out = reinterpret_cast<std::vector<Child>*>(data);
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            // The two corners of a RECT are mapped as two points, from the screen to the client
            // area of the control's own parent. TRUE at the end asks for the next window.
            MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
            out->push_back({hwnd, class_of(hwnd), rect});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(list));
    return children;
}

// A snapshot: the places are those at the time of construction. After scrolling or resizing, at()
// needs a new Form to find controls by their new places, while window handles taken from the old
// one stay good.
struct Form {
    HWND window;
    std::vector<Child> children;
    double scale = 1.0;

    explicit Form(HWND hwnd, double scale_ = 1.0)
        : window(hwnd), children(children_of(hwnd)), scale(scale_) {}

    // The control whose top left corner is at the designed place.
    HWND at(int left, int top) const {
        const auto x = static_cast<LONG>(left * scale + 0.5);
        const auto y = static_cast<LONG>(top * scale + 0.5);
        for (const Child& child : children) {
            if (std::abs(child.rect.left - x) <= 1 && std::abs(child.rect.top - y) <= 1)
                return child.hwnd;
        }
        return nullptr;
    }
};

// Left edges of the entry columns. WIS comes before INT here, while the computation and its cost
// table have Int before Wis; `headers` and `costs` below keep the screen's order.
constexpr int columns[] = {100, 150, 200, 250, 300, 350};  // STR DEX CON WIS INT CHA on screen
// Tops of the eight rows, 20 apart; the index into this array is the row number used throughout, 0
// for Barbarian to 7 for Troll.
constexpr int row_tops[] = {50, 70, 90, 110, 130, 150, 170, 190};
const wchar_t* const races[] = {L"Barbarian:", L"Dwarf:",  L"Elf:",   L"Gnome:",
                                L"Half-elf:",  L"Hobbit:", L"Human:", L"Troll:"};
const wchar_t* const headers[] = {L"STR:", L"DEX:", L"CON:", L"WIS:", L"INT:", L"CHA:"};
// Costs in screen order (STR DEX CON WIS INT CHA).
constexpr int costs[8][6] = {{5, 8, 7, 18, 18, 10},   {5, 14, 5, 18, 13, 10},
                             {13, 10, 20, 5, 7, 10},  {20, 7, 20, 5, 5, 10},
                             {12, 10, 15, 6, 11, 10}, {18, 3, 15, 10, 11, 10},
                             {11, 8, 13, 6, 14, 10},  {4, 14, 4, 20, 20, 10}};
// Sums of the rows of `costs`, which the total column shows before the first SUM.
constexpr int sums[] = {66, 65, 65, 67, 64, 67, 62, 72};

// Reads what is on the screen at that place, whichever window drew it. The control must therefore
// be visible and uncovered, so scenarios bring the window to the front first. The offsets count
// from the outer corner, border included.
COLORREF screen_pixel(HWND control, int dx, int dy) {
    RECT rect{};
    GetWindowRect(control, &rect);
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, rect.left + dx, rect.top + dy);
    ReleaseDC(nullptr, screen);
    return pixel;
}

bool lime(HWND total) {
    // Pixel 2, 2 lies just inside the 2 pixel frame of a focused cell, so a total with the focus
    // still shows its own colour there.
    return screen_pixel(total, 2, 2) == RGB(0, 255, 0);
}

// Comparing the whole list with {7} checks both that Troll's total is lime and that no other one
// is.
std::vector<int> lime_rows(const Form& form) {
    std::vector<int> rows;
    for (int row = 0; row < 8; ++row) {
        if (lime(form.at(400, row_tops[row]))) rows.push_back(row);
    }
    return rows;
}

// Dark pixels in `rect` of `dc`: how much ink a text takes.
int ink(HDC dc, RECT rect) {
    int dark = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            // Dark means that the mean of the three channels is below 128: a grey of 100 gives
            // 300, less than 384, and counts; a grey of 200 gives 600 and does not.
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 128) ++dark;
        }
    }
    return dark;
}

// Fonts are the program's own: from outside, bold shows as ink. A label's text on the screen
// takes about as much ink as the same text drawn here in the window font in bold, and clearly
// more than in the regular face.
bool bold(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    HDC screen = GetDC(nullptr);
    const int shown = ink(screen, rect);
    ReleaseDC(nullptr, screen);
    const std::wstring text = text_of(control);
    // Index 0 is the regular face, index 1 the bold one.
    int drawn[2] = {};
    for (int weight = 0; weight < 2; ++weight) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 200, 40);
        SelectObject(dc, bitmap);
        RECT area{0, 0, 200, 40};
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // A negative height asks for a character height of 11 pixels, without the font's internal
        // leading. It is not scaled, so bold() fits a window at its designed size.
        HFONT font = CreateFontW(-11, 0, 0, 0, weight == 1 ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
        SelectObject(dc, font);
        TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        drawn[weight] = ink(dc, area);
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    // Whichever drawing is nearer in ink decides; if both are equally near, the answer is not
    // bold.
    return std::abs(shown - drawn[1]) < std::abs(shown - drawn[0]);
}

// The stop icon as the system draws it, on the box's own background.
bool shows_stop_icon(HWND icon_static) {
    RECT rect{};
    GetWindowRect(icon_static, &rect);
    HDC screen = GetDC(nullptr);
    // The corner pixel is taken for the background, which holds as long as the icon is transparent
    // there. Drawing the reference on the same colour makes the two pictures comparable pixel by
    // pixel.
    const COLORREF background = GetPixel(screen, rect.left, rect.top);
    const int size = GetSystemMetrics(SM_CXICON);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    SelectObject(dc, bitmap);
    RECT area{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &area, brush);
    DrawIconEx(dc, 0, 0, LoadIconW(nullptr, IDI_HAND), size, size, 0, nullptr, DI_NORMAL);
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (GetPixel(dc, x, y) != GetPixel(screen, rect.left + x, rect.top + y)) ++differing;
    DeleteObject(brush);
    DeleteDC(dc);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    // One pixel in twenty may differ. For a 32 x 32 icon that is 1024 / 20 = 51, so up to 50
    // differing pixels still pass.
    return differing < size * size / 20;
}

// Sends one key stroke to whichever window is in front, so activate() has to come first. Modifiers
// go down before the key and come up after it in reverse order, and a single SendInput call keeps
// other input from getting in between. The sleep leaves the program time to react; where that may
// not be enough, callers wait for the result as well.
void key(WORD vk, bool shift = false, bool ctrl = false, bool alt = false) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (ctrl) add(VK_CONTROL, false);
    if (shift) add(VK_SHIFT, false);
    if (alt) add(VK_MENU, false);
    add(vk, false);
    add(vk, true);
    if (alt) add(VK_MENU, true);
    if (shift) add(VK_SHIFT, true);
    if (ctrl) add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(150);
}

// A left click in the middle of `control`, as the mouse gives it.
void click(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    Sleep(200);
    // Away again: a themed button is drawn otherwise while the mouse is over it.
    SetCursorPos(0, 0);
    Sleep(100);
}

// The colour of a push button's left edge, half way down: the default button's frame is drawn
// there.
COLORREF button_edge(HWND button) {
    RECT rect{};
    GetWindowRect(button, &rect);
    return screen_pixel(button, 0, (rect.bottom - rect.top) / 2);
}

// Whether a push button is the default one by its style, and drawn so: its edge differs from
// `ordinary`, the edge of the button as an ordinary one.
bool looks_default(HWND button, COLORREF ordinary) {
    // The button types are numbers in the low bits, not separate flags, so they are masked out and
    // compared as a whole.
    const bool style = (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    return style && button_edge(button) != ordinary;
}

// Not the opposite of looks_default: a button whose style and drawing disagree fails both.
bool looks_ordinary(HWND button, COLORREF ordinary) {
    const bool style = (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON;
    return style && button_edge(button) == ordinary;
}

// The modal message box that the program's window owns.
HWND error_box(const Program& program) {
    HWND box = nullptr;
    wait_for([&] {
        box = program.find(L"#32770", nullptr);
        return box != nullptr && IsWindowVisible(box);
    });
    return box;
}

// Gives an empty text if another program has the clipboard open at that moment, so a caller that
// expects a text polls. The memory belongs to the clipboard: it is copied before the clipboard is
// closed and is not freed here.
std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void screenshot(HWND window, const std::wstring& folder, const std::wstring& name) {
    // Without a folder on the command line, screenshots are left out.
    if (folder.empty()) return;
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Copies from the screen and not from the window, so the picture shows the pixels as a user
    // sees them, frame included.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GetDIBits requires a bitmap that is not selected into a device context.
    SelectObject(memory, previous);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means rows from the bottom up, the usual order in a BMP file.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // Rows in a BMP are padded to a multiple of 4 bytes. A width of 485 takes 1455 bytes, so the
    // stride is 1456.
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    std::vector<BYTE> pixels(stride * static_cast<DWORD>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels follow straight after the two headers, at 14 + 40 = 54. At 24 bits per pixel
    // there is no colour table between them, which is also why the plain header can stand in for a
    // BITMAPINFO above.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    if (FILE* out = _wfopen((folder + L"\\" + name + L".bmp").c_str(), L"wb")) {
        std::fwrite(&file, sizeof(file), 1, out);
        std::fwrite(&info, sizeof(info), 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// The sizes and colour depths of the program's MAINICON, smallest first.
std::string icon_sizes(const std::wstring& exe) {
    // Loaded as data, the program's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return "no program";
    std::string sizes;
    HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (found != nullptr) {
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        // An icon group starts with a 6 byte header whose last two bytes are the count, low byte
        // first. Entries of 14 bytes follow: width, height, and the bits per pixel at offset 6.
        const int count = data[4] | (data[5] << 8);
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i) {
            const BYTE* entry = data + 6 + 14 * i;
            // The size has one byte, so 256 is stored as 0.
            const int width = entry[0] == 0 ? 256 : entry[0];
            const int height = entry[1] == 0 ? 256 : entry[1];
            const int bits = entry[6] | (entry[7] << 8);
            entries.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" +
                              std::to_string(bits));
        }
        std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
            // std::stoi stops at the "x" and gives the width. Sorted as texts, "256x256x32" would
            // come before "32x32x4".
            return std::stoi(a) < std::stoi(b);
        });
        for (const std::string& entry : entries) sizes += (sizes.empty() ? "" : " ") + entry;
    }
    FreeLibrary(module);
    return sizes;
}

// Looks the name up in one fixed string table of the version resource. If the file has no version
// resource, or that table has no such name, the result is empty.
std::wstring version_value(const std::wstring& exe, const std::wstring& name) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetFileVersionInfoW(exe.c_str(), 0, size, data.data())) return L"";
    wchar_t* name_text = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&name_text), &length))
        return L"";
    // The pointer leads into `data`; making the returned string copies the text before `data`
    // goes.
    return name_text;
}

// Windows may take a while to change the foreground window, or refuse. After 3 seconds the
// scenario goes on regardless, and checks that depend on keys or pixels then fail by themselves.
void activate(HWND window) {
    SetForegroundWindow(window);
    wait_for([window] { return GetForegroundWindow() == window; }, 3000);
    Sleep(100);
}

// One program runs through all the steps, and each builds on what the step before left: the texts
// in the entries, the computed sheet and the control with the focus. A step that is moved or taken
// out changes what the next ones start from.
void scenario_window(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    activate(program.window);
    const Form form(program.window);

    step("the window");
    RECT frame{};
    GetWindowRect(program.window, &frame);
    check(frame.left == 203 && frame.top == 103, "the frame at 203,103");
    check(frame.right - frame.left == 485 && frame.bottom - frame.top == 249,
          "the frame 485 x 249");
    check(text_of(program.window) == L"Korvane Calculator", "the caption");
    // 6 column headers, 6 entries, the SUM button, 8 row headers, 48 cells and 8 totals make 77.
    check(form.children.size() == 77, "77 controls, found " + std::to_string(form.children.size()));
    // Wine 8: another process reads no icon from a window (WM_GETICON and GCLP_HICON answer
    // 0), so the window's icon is checked in process (platform_test.cpp) and the program's
    // resources here.
    check(icon_sizes(exe) == "16x16x32 24x24x32 32x32x4 48x48x32 64x64x32 256x256x32",
          "the program's icon: the 16-colour 32 x 32 picture and the other sizes: " +
              icon_sizes(exe));
    check(version_value(exe, L"ProductName") == L"Korvane Calculator",
          "the version resource names the product");
    check(version_value(exe, L"LegalCopyright") == L"Copyright (c) 2026 The Korvane developers",
          "and carries the copyright line: " + narrow(version_value(exe, L"LegalCopyright")));
    const LONG_PTR style = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((style & (WS_HSCROLL | WS_VSCROLL)) == 0, "no scroll bars at the designed size");

    step("controls by their places");
    for (int c = 0; c < 6; ++c) {
        HWND header = form.at(columns[c], 5);
        check(header != nullptr && text_of(header) == headers[c] && bold(header),
              "bold column header " + narrow(headers[c]));
        HWND entry = form.at(columns[c], 20);
        check(entry != nullptr && class_of(entry) == L"Edit" && text_of(entry) == L"1",
              "entry under " + narrow(headers[c]) + " holds 1");
        RECT rect{};
        GetWindowRect(entry, &rect);
        check(rect.right - rect.left == 30 && rect.bottom - rect.top == 21, "entry 30 x 21");
        // Screen readers name an entry after the static text just before it.
        check(GetWindow(entry, GW_HWNDPREV) == header,
              "entry under " + narrow(headers[c]) + " follows its header");
    }
    HWND sum = form.at(400, 20);
    check(sum != nullptr && class_of(sum) == L"Button" && text_of(sum) == L"SUM", "the SUM button");
    for (int r = 0; r < 8; ++r) {
        HWND header = form.at(26, row_tops[r]);
        const bool right =
            header != nullptr && (GetWindowLongPtrW(header, GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT;
        check(header != nullptr && text_of(header) == races[r] && bold(header) && right,
              "bold right-aligned row header " + narrow(races[r]));
        bool cells = true;
        for (int c = 0; c < 6; ++c) {
            HWND cell = form.at(columns[c], row_tops[r]);
            // Once one cell fails, the rest of the row is no longer looked at; the row gives a
            // single check.
            cells = cells && cell != nullptr && text_of(cell) == std::to_wstring(costs[r][c]) &&
                    !bold(cell) && screen_pixel(cell, 1, 1) == RGB(255, 255, 255);
        }
        check(cells, "white cells of " + narrow(races[r]) + " show the costs");
        HWND total = form.at(400, row_tops[r]);
        check(total != nullptr && text_of(total) == std::to_wstring(sums[r]) && !lime(total) &&
                  screen_pixel(total, 1, 1) == RGB(255, 255, 255),
              "white total of " + narrow(races[r]));
    }
    screenshot(program.window, shots, L"window");

    step("focus and keys");
    HWND str = form.at(100, 20);
    check(program.focus() == str, "STR has the focus");
    // Has to be read now, while SUM has not had the focus yet: the later comparisons take this
    // colour for the edge of an ordinary button.
    const COLORREF ordinary_edge = button_edge(sum);
    check((GetWindowLongPtrW(sum, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON,
          "SUM is no default button while STR has the focus");
    // EM_GETSEL packs the start of the selection into the low word and its end into the high word;
    // 0 and 1 are the one character "1".
    const LRESULT selection = SendMessageW(str, EM_GETSEL, 0, 0);
    check(LOWORD(selection) == 0 && HIWORD(selection) == 1, "with its 1 selected");
    key('4');
    check(text_of(str) == L"4", "typing 4 replaces it");
    HWND order[] = {form.at(150, 20),
                    form.at(200, 20),
                    form.at(250, 20),
                    form.at(300, 20),
                    form.at(350, 20),
                    sum,
                    str};
    const char* names[] = {"DEX", "CON", "WIS", "INT", "CHA", "SUM", "STR (wrapped)"};
    // Seven Tabs go once round: six move on from STR to SUM, the seventh wraps back to STR.
    for (int i = 0; i < 7; ++i) {
        key(VK_TAB);
        check(program.focus() == order[i], std::string("Tab goes to ") + names[i]);
    }
    key(VK_TAB, true);
    check(program.focus() == sum, "Shift+Tab on STR goes to SUM");
    // On to STR and back again, which leaves the focus on SUM for the next step.
    key(VK_TAB);
    key(VK_TAB, true);
    check(program.focus() == sum, "Shift+Tab comes back");

    step("SUM");
    check(looks_default(sum, ordinary_edge), "SUM reached by Tab is the default button, drawn so");
    // STR is 4 by now and the other entries are 1, so a total is 3 times the STR cost. Troll's 3 *
    // 4 = 12 is the lowest; Barbarian and Dwarf come next with 15.
    key(VK_SPACE);
    wait_for([&] { return text_of(form.at(400, 190)) == L"12"; }, 3000);
    check(text_of(form.at(400, 190)) == L"12", "Space on SUM: Troll's total is 12");
    wait_for([&] { return lime_rows(form) == std::vector<int>{7}; }, 3000);
    check(lime_rows(form) == std::vector<int>{7}, "only Troll's total is lime");
    // Set from outside, so that the focus stays on SUM and Enter goes there. With 1 in all entries
    // the totals are 0.
    SetWindowTextW(str, L"1");
    key(VK_RETURN);
    wait_for([&] { return text_of(form.at(400, 190)) == L"0"; }, 3000);
    check(text_of(form.at(400, 190)) == L"0", "Enter on SUM runs it again");
    wait_for([&] { return lime_rows(form) == std::vector<int>{0}; }, 3000);
    check(lime_rows(form) == std::vector<int>{0}, "a tie: the first row, Barbarian, is lime");

    step("Enter and Escape in an entry");
    key(VK_TAB);
    check(program.focus() == str, "back in STR");
    // With 4 in STR a run would turn Troll's total from 0 to 12, so a 0 that stays shows that
    // nothing ran. There is no event to wait for when nothing should happen, hence the fixed sleep
    // below.
    SetWindowTextW(str, L"4");
    key(VK_RETURN);
    key(VK_ESCAPE);
    Sleep(200);
    check(text_of(form.at(400, 190)) == L"0", "Enter in an entry runs nothing");
    check(IsWindowVisible(program.window) && program.focus() == str,
          "Escape leaves the window open and the focus where it was");
    check(looks_ordinary(sum, ordinary_edge), "SUM is no default button while STR has the focus");

    step("Enter on a clicked SUM");
    // STR still holds the 4 from the step before, so this click gives Troll's 12.
    click(sum);
    wait_for([&] { return text_of(form.at(400, 190)) == L"12"; }, 3000);
    check(program.focus() == sum && text_of(form.at(400, 190)) == L"12",
          "a click on SUM runs it and gives it the focus");
    check(looks_default(sum, ordinary_edge), "SUM is then the default button, drawn so");
    SetWindowTextW(str, L"1");
    key(VK_RETURN);
    wait_for([&] { return text_of(form.at(400, 190)) == L"0"; }, 3000);
    check(text_of(form.at(400, 190)) == L"0", "Enter runs it again");
    key(VK_TAB);
    check(program.focus() == str && looks_ordinary(sum, ordinary_edge),
          "Tab on to STR: SUM is ordinary again");
    // Enter and Escape are tried in STR with 1 in it; then STR gets the 4, so that a run by the
    // second Enter would show as 12.
    key(VK_RETURN);
    key(VK_ESCAPE);
    SetWindowTextW(str, L"4");
    key(VK_RETURN);
    Sleep(200);
    check(text_of(form.at(400, 190)) == L"0", "Enter in STR still runs nothing");

    step("the whole sheet to the clipboard");
    key('C', true, true);
    const std::wstring table = clipboard_text();
    check(table.find(L"Barbarian\t") != std::wstring::npos &&
              table.find(L"\r\n") != std::wstring::npos,
          "Ctrl+Shift+C copies the table, tab-separated, in lines");

    step("the error box");
    HWND dex = form.at(150, 20);
    SetWindowTextW(dex, L"abc");
    SetWindowTextW(str, L"4");
    // Posted, not sent: the click handler runs the modal box, and a sent message would return only
    // when the box is closed, while it is the driver that has to close it.
    PostMessageW(sum, BM_CLICK, 0, 0);
    HWND box = error_box(program);
    check(box != nullptr, "a message box opens");
    if (box != nullptr) {
        check(GetWindow(box, GW_OWNER) == program.window, "owned by the window");
        check(text_of(box) == L"korvane", "titled with the program's name");
        int buttons = 0;
        bool ok = false;
        bool stop_icon = false;
        std::wstring message;
        // Sorts the box's visible children by class: the button, the icon, and the static text
        // that holds the message.
        for (const Child& child : children_of(box)) {
            if (!IsWindowVisible(child.hwnd)) continue;
            const LONG_PTR kind = GetWindowLongPtrW(child.hwnd, GWL_STYLE);
            if (child.window_class == L"Button") {
                ++buttons;
                ok = text_of(child.hwnd) == L"OK";
            } else if (child.window_class == L"Static" && (kind & SS_TYPEMASK) == SS_ICON) {
                const HWND icon = child.hwnd;
                // The box may be there a moment before its icon is painted.
                stop_icon = wait_for([icon] { return shows_stop_icon(icon); }, 3000);
            } else if (child.window_class == L"Static") {
                message = text_of(child.hwnd);
            }
        }
        // The box adds a full stop to the exception's message, which has none.
        check(message == L"'abc' is not a valid integer value.", "the message: " + narrow(message));
        check(buttons == 1 && ok, "one OK button");
        check(stop_icon, "the stop icon");
        // A modal box disables its owner; were the window still enabled, SUM could be pressed
        // again underneath.
        check(!IsWindowEnabled(program.window), "the window is disabled while it is open");
        // The sheet as far as the computation got: Barbarian's STR cell.
        check(text_of(form.at(100, 50)) == L"15", "the partly computed sheet stays");
        screenshot(box, shots, L"error-box");
        // What the dialog gets when its OK button is pressed.
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        check(wait_for([&] { return !IsWindow(box); }, 5000), "OK closes it");
        check(IsWindowEnabled(program.window), "the window is usable again");
    }

    step("text round trip through the box");
    // Outside the Basic Multilingual Plane, and right to left: the box shows it exactly,
    // isolated in a sentence kept left to right.
    const std::wstring typed = L"\xD834\xDD1E \x05E9\x05DC\x05D5\x05DD";
    SetWindowTextW(dex, typed.c_str());
    PostMessageW(sum, BM_CLICK, 0, 0);
    box = error_box(program);
    if (box != nullptr) {
        std::wstring message;
        for (const Child& child : children_of(box)) {
            const LONG_PTR kind = GetWindowLongPtrW(child.hwnd, GWL_STYLE);
            if (child.window_class == L"Static" && (kind & SS_TYPEMASK) != SS_ICON &&
                IsWindowVisible(child.hwnd))
                message = text_of(child.hwnd);
        }
        // A left-to-right mark opens the sentence, and an isolate, opened before the typed text
        // and closed after it, keeps the right-to-left letters from reordering the quotes and the
        // words around them. The plain 'abc' above was shown without these marks.
        check(message == L"\x200E'\x2068" + typed + L"\x2069' is not a valid integer value.",
              "the typed text whole: " + narrow(message));
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        wait_for([&] { return !IsWindow(box); }, 5000);
    } else {
        check(false, "a message box for the typed text");
    }

    step("the box fits the screen however long the text");
    for (const int digits : {200, 1000, 2000}) {
        std::wstring number;
        // Repeats 0 to 9. Even the shortest of these numbers is far too large for 32 bits, so a
        // conversion error with the whole text is certain.
        for (int i = 0; i < digits; ++i) number += static_cast<wchar_t>(L'0' + i % 10);
        SetWindowTextW(dex, number.c_str());
        PostMessageW(sum, BM_CLICK, 0, 0);
        box = error_box(program);
        if (box == nullptr) {
            check(false, "a message box for " + std::to_string(digits) + " digits");
            continue;
        }
        RECT box_frame{};
        GetWindowRect(box, &box_frame);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        // Measured against the whole monitor, not against the area the taskbar leaves.
        const RECT& screen = monitor.rcMonitor;
        check(box_frame.left >= screen.left && box_frame.top >= screen.top &&
                  box_frame.right <= screen.right && box_frame.bottom <= screen.bottom,
              std::to_string(digits) + " digits: the box (" + std::to_string(box_frame.left) +
                  ", " + std::to_string(box_frame.top) + ", " + std::to_string(box_frame.right) +
                  ", " + std::to_string(box_frame.bottom) + ") lies on the screen");
        if (digits == 2000) screenshot(box, shots, L"error-box-2000-digits");
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        wait_for([&] { return !IsWindow(box); }, 5000);
    }

    step("a corrected entry");
    SetWindowTextW(dex, L"2");
    // Sent, not posted: the entries are valid, so no box holds up the answer, and the sheet is
    // computed when the call returns. The wait after it is for the repainted colours.
    SendMessageW(sum, BM_CLICK, 0, 0);
    wait_for([&] { return lime_rows(form) == std::vector<int>{0}; }, 3000);
    // Barbarian has 3 * 5 + 1 * 8 = 23; Troll, the cheapest before, now has 12 + 14 = 26.
    check(text_of(form.at(400, 50)) == L"23" && lime_rows(form) == std::vector<int>{0},
          "STR 4 and DEX 2: Barbarian's 23 is lime");
    screenshot(program.window, shots, L"after-sum");

    step("a cut number in a tooltip");
    // (2147483647 - 1) * 5 wraps to 2147483638, ten digits that do not fit the narrow cell.
    SetWindowTextW(str, L"2147483647");
    SendMessageW(sum, BM_CLICK, 0, 0);
    HWND cut = form.at(100, 50);
    const std::wstring number = text_of(cut);
    RECT cell{};
    GetWindowRect(cut, &cell);
    // Two places one pixel apart, so that the pointer also moves within the cell and does not
    // merely arrive there.
    SetCursorPos(cell.left + 5, cell.top + 5);
    SetCursorPos(cell.left + 6, cell.top + 6);
    HWND tip = nullptr;
    wait_for(
        [&] {
            tip = program.find(L"tooltips_class32", nullptr);
            return tip != nullptr && IsWindowVisible(tip);
        },
        5000);
    check(number.size() > 6 && tip != nullptr && IsWindowVisible(tip),
          "hovering the cut number " + narrow(number) + " shows a tooltip");
    if (tip != nullptr) {
        check(text_of(tip) == number, "with the whole number: " + narrow(text_of(tip)));
    }
    SetCursorPos(0, 0);
    // Puts a usual value back and computes once more, so the sheet no longer holds the long
    // numbers.
    SetWindowTextW(str, L"4");
    SendMessageW(sum, BM_CLICK, 0, 0);

    step("a window smaller than its controls");
    // SWP_NOMOVE makes the two zeros for the position count for nothing; only the size changes.
    SetWindowPos(program.window, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(200);
    const LONG_PTR small = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((small & WS_HSCROLL) != 0 && (small & WS_VSCROLL) != 0, "both scroll bars show");
    SendMessageW(program.window, WM_VSCROLL, SB_BOTTOM, 0);
    RECT client{};
    GetClientRect(program.window, &client);
    RECT troll{};
    GetWindowRect(form.at(400, 190) != nullptr ? form.at(400, 190) : program.window, &troll);
    const Form scrolled(program.window);
    // Scrolled to the end, the content has moved up by 203 less the height of the client area.
    // With a client height of 100 that is 103, and Troll's row header, designed at 190, stands at
    // 87.
    check(scrolled.at(26, 190 - (203 - client.bottom)) != nullptr, "scrolling moves all controls");
    SetWindowPos(program.window, nullptr, 0, 0, 485, 249, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(200);
    const LONG_PTR restored = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((restored & (WS_HSCROLL | WS_VSCROLL)) == 0, "and go when it is large enough again");
    // A new Form, because the places are those of its construction. STR at its designed place also
    // shows that the scroll offset went back to 0.
    check(Form(program.window).at(100, 20) == str, "every control back at its place");

    step("close");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    const auto code = program.exit_code();
    check(code && *code == 0, "closing the window ends the program with exit code 0");
}

// Whether `control` lies wholly on the client area of `window`, clear of its scroll bars.
bool shown_whole(HWND window, HWND control) {
    RECT client{};
    // The client area starts at 0, 0 and leaves the scroll bars out, so comparing with its edges
    // is enough.
    GetClientRect(window, &client);
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
           rect.bottom <= client.bottom;
}

// The context menu open in the program, if any.
HWND open_menu(const Program& program) {
    HWND menu = nullptr;
    wait_for(
        [&] {
            menu = program.find(L"#32768", nullptr);
            return menu != nullptr && IsWindowVisible(menu);
        },
        3000);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

// In a window shrunk to 220 x 130: a control that takes the focus by Tab or by a click scrolls
// wholly into view; Shift+F10 and the Menu key open an entry's edit menu with its first item
// that can be chosen highlighted, so that Enter chooses it.
void scenario_keys(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    activate(program.window);
    const Form form(program.window);
    HWND str = form.at(100, 20);
    HWND dex = form.at(150, 20);
    HWND con = form.at(200, 20);
    HWND cha = form.at(350, 20);
    HWND sum = form.at(400, 20);

    step("a control that takes the focus shows whole");
    SetWindowPos(program.window, nullptr, 0, 0, 220, 130, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(200);
    // Keys go where the focus is once it has come: Wine 10 takes its time.
    check(wait_for([&] { return program.focus() == str; }, 5000), "STR has the focus");
    // Waits for the focus instead of reading it once, since it may arrive after key() has
    // returned.
    const auto focus_comes_to = [&](HWND control) {
        return wait_for([&] { return program.focus() == control; }, 2000);
    };
    // Six Tabs from STR: DEX, CON, WIS, INT, CHA, SUM.
    for (int i = 0; i < 6; ++i) key(VK_TAB);
    check(focus_comes_to(sum) && shown_whole(program.window, sum), "Tab to SUM shows it whole");
    key(VK_TAB);
    check(focus_comes_to(str) && shown_whole(program.window, str),
          "Tab round to STR shows its left edge too");
    // Back from STR over SUM to CHA.
    key(VK_TAB, true);
    key(VK_TAB, true);
    check(focus_comes_to(cha) && shown_whole(program.window, cha),
          "Shift+Tab back to CHA shows it whole, clear of the scroll bar");
    screenshot(program.window, shots, L"small-window-cha");
    // DEX half out of view at the left, its middle showing: a click there.
    RECT dex_rect{};
    // Scrolls left in small steps and stops as soon as DEX's middle is in view. DEX is 30 wide, so
    // its middle is at left + 15, and the check below passes for a left edge from -12 to -1. The
    // limit of 40 ends the loop if the window does not scroll.
    for (int i = 0; i < 40; ++i) {
        GetWindowRect(dex, &dex_rect);
        MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&dex_rect), 2);
        if ((dex_rect.left + dex_rect.right) / 2 > 2) break;
        SendMessageW(program.window, WM_HSCROLL, SB_LINEUP, 0);
    }
    check(dex_rect.left < 0 && (dex_rect.left + dex_rect.right) / 2 > 2,
          "DEX partly out of view at the left: " + std::to_string(dex_rect.left));
    click(dex);
    check(focus_comes_to(dex) && shown_whole(program.window, dex), "a click on DEX shows it whole");

    step("Shift+F10 and the Menu key on an entry");
    key(VK_TAB);
    check(focus_comes_to(con) && LOWORD(SendMessageW(con, EM_GETSEL, 0, 0)) == 0 &&
              HIWORD(SendMessageW(con, EM_GETSEL, 0, 0)) == 1,
          "Tab to CON selects its 1");
    // The edit menu's first item is Undo: highlighted as Windows highlights it, greyed or not,
    // so a change to undo first.
    key('7');
    check(wait_for([&] { return text_of(con) == L"7"; }, 2000), "typing 7 replaces it");
    key(VK_F10, true);
    HWND menu = open_menu(program);
    check(menu != nullptr, "Shift+F10 opens CON's edit menu");
    screenshot(menu, shots, L"entry-menu-shift-f10");
    key(VK_RETURN);
    wait_for([&] { return text_of(con) == L"1"; }, 3000);
    check(text_of(con) == L"1",
          "Enter chooses its first item, highlighted: Undo gives 1: " + narrow(text_of(con)));
    // The edit control keeps a single undo step, and undoing is itself a change that can be
    // undone: 1 became 7 by typing, Undo gave 1, and Undo again gives 7.
    key(VK_APPS);
    menu = open_menu(program);
    check(menu != nullptr, "the Menu key opens it too");
    key(VK_RETURN);
    wait_for([&] { return text_of(con) == L"7"; }, 3000);
    check(text_of(con) == L"7",
          "Enter chooses Undo again, which undoes the undo: " + narrow(text_of(con)));
    // A menu window that is gone and one that is merely hidden both count as closed.
    check(program.find(L"#32768", nullptr) == nullptr ||
              !IsWindowVisible(program.find(L"#32768", nullptr)),
          "and the menu is closed");
    // Tells where the focus is, for the text of a check.
    const auto where = [&](HWND focus) {
        RECT rect{};
        GetWindowRect(focus, &rect);
        MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&rect), 2);
        return narrow(class_of(focus)) + " at " + std::to_string(rect.left) + ", " +
               std::to_string(rect.top);
    };
    check(program.focus() == con, "the focus back on CON: " + where(program.focus()));
    HWND on_from_con[] = {form.at(250, 20), form.at(300, 20), cha, sum};
    for (HWND next : on_from_con) {
        key(VK_TAB);
        check(focus_comes_to(next), "Tab on: the focus is on " + where(program.focus()));
    }
    key(VK_F10, true);
    // A fixed time, since a menu that must not appear cannot be waited for.
    Sleep(300);
    check(program.find(L"#32768", nullptr) == nullptr ||
              !IsWindowVisible(program.find(L"#32768", nullptr)),
          "SUM has no menu: Shift+F10 opens none");

    step("close");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    const auto code = program.exit_code();
    check(code && *code == 0, "the program ends with exit code 0");
}

// The table from the keyboard: F6 into it and back, the arrow keys, Home and End from cell to
// cell, Escape back, the focused cell framed, and its menu from the keyboard.
void scenario_table_keys(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    activate(program.window);
    const Form form(program.window);
    HWND str = form.at(100, 20);
    HWND sum = form.at(400, 20);
    // Class, text and place of the control with the focus, so that a failed check tells where the
    // focus went instead.
    const auto where = [&](HWND focus) {
        RECT rect{};
        GetWindowRect(focus, &rect);
        MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&rect), 2);
        return narrow(class_of(focus)) + " \"" + narrow(text_of(focus)) + "\" at " +
               std::to_string(rect.left) + ", " + std::to_string(rect.top);
    };
    const auto focus_comes_to = [&](HWND control) {
        return wait_for([&] { return program.focus() == control; }, 2000);
    };
    constexpr COLORREF black = RGB(0, 0, 0);
    constexpr COLORREF white = RGB(255, 255, 255);
    constexpr COLORREF lime_green = RGB(0, 255, 0);
    // Two pixels of black on every edge, the cell's own colour just inside.
    const auto framed = [&](HWND cell, COLORREF inside) {
        return wait_for(
            [&] {
                RECT rect{};
                GetWindowRect(cell, &rect);
                // Offsets of the last column and row. In a cell 30 wide, `right` is 29, and black
                // is expected at 0, 1, 28 and 29 half way down. Polled, because the repaint may
                // come after the focus.
                const int right = rect.right - rect.left - 1;
                const int bottom = rect.bottom - rect.top - 1;
                const int middle = bottom / 2;
                return screen_pixel(cell, 0, middle) == black &&
                       screen_pixel(cell, 1, middle) == black &&
                       screen_pixel(cell, right, middle) == black &&
                       screen_pixel(cell, right - 1, middle) == black &&
                       screen_pixel(cell, right / 2, 0) == black &&
                       screen_pixel(cell, right / 2, bottom - 1) == black &&
                       screen_pixel(cell, 2, 2) == inside;
            },
            2000);
    };
    // Tests two spots that the frame would cover, in the left edge and in the corner.
    const auto unframed = [&](HWND cell, COLORREF background) {
        return wait_for(
            [&] {
                return screen_pixel(cell, 0, 2) == background &&
                       screen_pixel(cell, 1, 1) == background;
            },
            2000);
    };

    step("F6 after a SUM lands on the cheapest total");
    check(wait_for([&] { return program.focus() == str; }, 5000), "STR has the focus");
    SetWindowTextW(str, L"4");
    // The click computes the sheet and leaves the focus on SUM. That makes SUM the control to
    // which Escape and F6 have to return further down.
    click(sum);
    wait_for([&] { return lime_rows(form) == std::vector<int>{7}; }, 3000);
    check(lime_rows(form) == std::vector<int>{7}, "STR 4: Troll's total is lime");
    HWND total = form.at(400, row_tops[7]);
    key(VK_F6);
    check(focus_comes_to(total), "F6 moves the focus to the lime total: " + where(program.focus()));
    check(framed(total, lime_green), "which shows a black frame 2 px wide, lime within");
    screenshot(program.window, shots, L"table-focus-total");

    step("the arrow keys, Home and End move it");
    HWND cha_cell = form.at(350, row_tops[7]);
    key(VK_LEFT);
    check(focus_comes_to(cha_cell), "Left: CHA's cell: " + where(program.focus()));
    check(framed(cha_cell, white) && unframed(total, lime_green),
          "the frame moves with it, onto the white cell");
    screenshot(program.window, shots, L"table-focus-cell");
    key(VK_UP);
    check(focus_comes_to(form.at(350, row_tops[6])),
          "Up: the cell above: " + where(program.focus()));
    key(VK_HOME);
    check(focus_comes_to(form.at(100, row_tops[6])),
          "Home: the row's first cell: " + where(program.focus()));
    key(VK_END, false, true);
    check(focus_comes_to(total), "Ctrl+End: the table's last cell: " + where(program.focus()));
    // Two keys that must change nothing, so the focus is read directly: waiting for it to come to
    // `total` could not tell more, as it is there already.
    key(VK_DOWN);
    key(VK_RIGHT);
    check(program.focus() == total, "Down and Right stop at the edge: " + where(program.focus()));
    key(VK_HOME, false, true);
    HWND first = form.at(100, row_tops[0]);
    check(focus_comes_to(first), "Ctrl+Home: the table's first cell: " + where(program.focus()));
    key(VK_UP);
    key(VK_LEFT);
    check(program.focus() == first, "Up and Left stop at the edge: " + where(program.focus()));

    step("Escape and F6 go back to the control the keyboard came from");
    key(VK_ESCAPE);
    check(focus_comes_to(sum), "Escape: back on SUM: " + where(program.focus()));
    check(unframed(first, white), "and no cell is framed");
    // The first F6 went to the lime total; from now on the table remembers the cell it was left
    // from, here the first one.
    key(VK_F6);
    check(focus_comes_to(first), "F6 again: the cell last left: " + where(program.focus()));
    key(VK_F6);
    check(focus_comes_to(sum), "F6: back on SUM: " + where(program.focus()));

    step("Shift+F10 and Enter copy the focused cell");
    key(VK_F6);
    key(VK_END, false, true);
    check(focus_comes_to(total), "Troll's total: " + where(program.focus()));
    // Emptied first, so that a 12 found afterwards can only have come from this copy.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    key(VK_F10, true);
    HWND menu = open_menu(program);
    check(menu != nullptr, "Shift+F10 opens the cell's menu");
    screenshot(menu, shots, L"cell-menu-shift-f10");
    key(VK_RETURN);
    check(wait_for([&] { return clipboard_text() == L"12"; }, 3000),
          "Enter chooses Copy, highlighted: the clipboard holds Troll's 12: " +
              narrow(clipboard_text()));
    check(focus_comes_to(total), "the focus back on the total: " + where(program.focus()));

    step("Tab goes on from the control the keyboard came from");
    // SUM is the last stop in the Tab order, so going on from it wraps to STR. The cells
    // themselves are no stops.
    key(VK_TAB);
    check(focus_comes_to(str), "Tab from the cell: on from SUM to STR: " + where(program.focus()));

    step("close");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    const auto code = program.exit_code();
    check(code && *code == 0, "the program ends with exit code 0");
}

// Each state has a block and a Program of its own, so that one program has ended before the next
// starts.
void scenario_show_states(const std::wstring& exe) {
    {
        step("-iconic");
        Program program(exe, L"-iconic");
        check(program.window && IsIconic(program.window), "minimized");
        ShowWindow(program.window, SW_RESTORE);
        Sleep(300);
        RECT frame{};
        GetWindowRect(program.window, &frame);
        check(!IsIconic(program.window) && frame.left == 203 && frame.top == 103,
              "restored to its normal place");
        PostMessageW(program.window, WM_CLOSE, 0, 0);
        // exit_code() gives an empty optional for a program that still runs, which does not equal
        // 0u either.
        check(program.exit_code() == 0u, "exit code 0");
    }
    {
        step("-maximized");
        Program program(exe, L"-maximized");
        check(program.window && IsZoomed(program.window), "maximized");
        // Alt+F4 goes to the window in front, so the program's must be there.
        activate(program.window);
        key(VK_F4, false, false, true);
        check(program.exit_code() == 0u, "Alt+F4 ends it with exit code 0");
    }
    {
        step("a shortcut set to run minimized");
        Program program(exe, L"", SW_SHOWMINNOACTIVE);
        check(program.window && IsIconic(program.window), "minimized");
        // The taskbar's close: the system menu's Close.
        PostMessageW(program.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        check(program.exit_code() == 0u, "closed from the taskbar with exit code 0");
    }
    {
        step("a shortcut set to run maximized");
        Program program(exe, L"", SW_SHOWMAXIMIZED);
        check(program.window && IsZoomed(program.window), "maximized");
        // The session ends.
        DWORD_PTR answer = 0;
        // `answer` starts at 0, so a program that does not reply within 5 seconds counts as one
        // that refuses. The TRUE sent afterwards tells the program that the session really ends.
        SendMessageTimeoutW(program.window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &answer);
        check(answer == TRUE, "agrees to end the session");
        PostMessageW(program.window, WM_ENDSESSION, TRUE, 0);
        check(program.exit_code() == 0u, "ends with the session, exit code 0");
    }
}

// Needs a work area that ends left of 203 + 485 = 688, so that the usual place does not fit. At
// 640 the window has to stand at 155, its right edge on the edge of the work area.
void scenario_small_screen(const std::wstring& exe) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(program.window, &frame);
    check(frame.right - frame.left == 485 && frame.bottom - frame.top == 249,
          "the frame 485 x 249");
    check(frame.right == work.right && frame.left == work.right - 485,
          "moved left just enough: at " + std::to_string(frame.left));
    // 103 as usual unless the bottom would stick out: with a work area that ends at 300, the top
    // is 300 - 249 = 51.
    check(frame.top == std::min(103L, work.bottom - 249L), "top at " + std::to_string(frame.top));
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    check(program.exit_code() == 0u, "exit code 0");
}

// Needs a display set to 144 dpi. The frame keeps its size in pixels while the controls grow, so
// they no longer fit and the scroll bars have to show.
void scenario_dpi(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    const UINT dpi = GetDpiForWindow(program.window);
    check(dpi == 144, "the window at 144 dpi, found " + std::to_string(dpi));
    RECT frame{};
    GetWindowRect(program.window, &frame);
    check(frame.right - frame.left == 485 && frame.bottom - frame.top == 249,
          "the frame stays 485 x 249");
    // The places scale by the font's line height over 13: find it from the SUM button.
    const Form unscaled(program.window);
    HWND sum = nullptr;
    // SUM is the one control of class Button, so it can be found before the scale is known.
    for (const Child& child : unscaled.children)
        if (child.window_class == L"Button") sum = child.hwnd;
    RECT sum_rect{};
    GetWindowRect(sum, &sum_rect);
    MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&sum_rect), 2);
    // SUM is designed at 400: found at 600, it would give a scale of 1.5. From here on Form works
    // with designed places again.
    const double scale = sum_rect.left / 400.0;
    check(scale > 1.3, "controls scaled by " + std::to_string(scale));
    const Form form(program.window, scale);
    bool all = true;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            all = all && form.at(columns[c], row_tops[r]) != nullptr &&
                  text_of(form.at(columns[c], row_tops[r])) == std::to_wstring(costs[r][c]);
    check(all, "every cell at its scaled place");
    const LONG_PTR style = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((style & WS_VSCROLL) != 0 && (style & WS_HSCROLL) != 0,
          "scroll bars reach what the frame cannot show");
    // A column header is as large as its text: a bold font scaled up makes it larger.
    RECT header{};
    GetWindowRect(form.at(100, 5), &header);
    check(header.bottom - header.top >= 18 && header.right - header.left > 30 * 1.3,
          "the header STR: grows with its font");
    screenshot(program.window, shots, L"window-144dpi");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    check(program.exit_code() == 0u, "exit code 0");
}

// If the variable is not set, `value` stays empty and the result is `rest` alone.
std::wstring known_folder_path(const std::wstring& variable, const std::wstring& rest) {
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(variable.c_str(), value, MAX_PATH);
    return std::wstring(value) + rest;
}

// True for files and folders alike. It asks for the attributes by path, so a file that is running
// or held open is found too.
bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Looks under the current user's key, where an installation for one user is entered.
bool uninstall_key() {
    HKEY key = nullptr;
    const bool found =
        RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane", 0,
                      KEY_READ, &key) == ERROR_SUCCESS;
    if (found) RegCloseKey(key);
    return found;
}

// Waits at most `milliseconds` for a started process, ends it (exit code 9998) if it runs on,
// and gives its exit code.
DWORD finish(const PROCESS_INFORMATION& process, DWORD milliseconds) {
    if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 9998);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

// No program name is passed, so Windows takes it from the command line, where a path with spaces
// has to be in quotes. 9999 stands for a process that could not be started, and finish() allows
// two minutes.
DWORD run_and_wait(const std::wstring& command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring command = command_line;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 9999;
    return finish(process, 120000);
}

// A value that is missing or of another type than DWORD gives an empty result.
std::optional<DWORD> uninstall_dword(const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane", name,
                     RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// The files of `folder` (not below it): their count and their sizes in all.
std::pair<int, ULONGLONG> folder_files(const std::wstring& folder,
                                       const std::wstring& pattern = L"*") {
    int count = 0;
    ULONGLONG bytes = 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {0, 0};
    do {
        // Passes over subfolders, and with them the "." and ".." entries that the pattern "*"
        // brings.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        ++count;
        // Widened before the shift, since the high half is a 32 bit number and would not survive a
        // shift by 32.
        bytes += (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return {count, bytes};
}

// Asks for the attributes alone, which works while the program runs. A file that cannot be opened
// gives a time of zero.
FILETIME write_time(const std::wstring& path) {
    FILETIME time{};
    HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return time;
    GetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return time;
}

// Access to the attributes alone is not stopped by another handle's sharing mode, so this works on
// the file that the install scenario holds open too.
void set_write_time(const std::wstring& path, FILETIME time) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

bool same_time(FILETIME a, FILETIME b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// The Windows version Wine reports to programs started from now on ("vista"), or its own
// default (empty).
void set_wine_version(const std::wstring& version) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                    &key, nullptr);
    if (version.empty()) {
        RegDeleteValueW(key, L"Version");
    } else {
        // The size is in bytes and includes the terminating zero, as REG_SZ requires.
        RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                       static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

// The size goes in as bytes, not characters. A value that is missing or no string gives an empty
// text.
std::wstring uninstall_string(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane", name,
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

// Installs, upgrades and removes the program for the user who runs the driver, so it works on that
// user's real folders and registry. The steps form a chain, each starting from the installation
// the one before left, and the last two take it away again.
void scenario_install(const std::wstring& setup) {
    const std::wstring folder = known_folder_path(L"LOCALAPPDATA", L"\\Programs\\Korvane");
    const std::wstring program = folder + L"\\korvane.exe";
    const std::wstring start_menu =
        known_folder_path(L"APPDATA", L"\\Microsoft\\Windows\\Start Menu\\Programs");
    const std::wstring shortcut = start_menu + L"\\Korvane Calculator.lnk";
    const std::wstring silent = L"\"" + setup + L"\" /S";
    // As the installed apps entry has it: in place, so that its exit code is the uninstall's.
    const std::wstring uninstall = L"\"" + folder + L"\\uninstall.exe\" /S _?=" + folder;

    step("a Windows too old for the program");
    set_wine_version(L"vista");
    const DWORD too_old = run_and_wait(silent);
    // Set back before the checks, so that later programs see the usual version again.
    set_wine_version(L"");
    check(too_old == 3, "on Windows Vista the installer stops with exit code 3 (" +
                            std::to_string(too_old) + ")");
    check(!exists(folder) && !uninstall_key(), "having installed nothing");

    step("silent install, for this user");
    check(run_and_wait(silent) == 0, "the installer ends with exit code 0");
    check(exists(program), "the program in " + narrow(folder));
    check(exists(folder + L"\\uninstall.exe"), "its uninstaller beside it");
    check(exists(shortcut), "a Start menu entry");
    check(uninstall_key(), "an entry under installed apps");
    const auto [files, bytes] = folder_files(folder);
    const std::optional<DWORD> estimated = uninstall_dword(L"EstimatedSize");
    // Rounded up to whole kilobytes: 2049 bytes give (2049 + 1023) / 1024 = 3. The check allows a
    // difference of one, as the installer may round differently.
    const auto kilobytes = static_cast<long long>((bytes + 1023) / 1024);
    check(files == 2 && estimated && std::abs(static_cast<long long>(*estimated) - kilobytes) <= 1,
          "its estimated size is what was installed: " + std::to_string(kilobytes) + " KB in " +
              std::to_string(files) + " files, " +
              (estimated ? std::to_string(*estimated) : std::string("none")) + " KB given");
    {
        step("the installed program");
        Program installed(program, L"");
        check(installed.window != nullptr, "starts from where it was installed");
        PostMessageW(installed.window, WM_CLOSE, 0, 0);
        check(installed.exit_code() == 0u, "and ends with exit code 0");
    }

    step("an upgrade while the program runs");
    // An old time marks the copy that runs; the upgrade puts the new one in its place.
    const FILETIME installed_time = write_time(program);
    const FILETIME old_time{0, 0x01000000};
    set_write_time(program, old_time);
    {
        Program running(program, L"");
        check(running.window != nullptr, "the installed program runs");
        const DWORD code = run_and_wait(silent);
        check(code == 0, "the installer ends with exit code 0 (" + std::to_string(code) + ")");
        // Exit code 0 tells a program that closed itself from one that was killed by force.
        check(running.exit_code(5000) == 0u, "the program was asked to close and ended with 0");
        check(same_time(write_time(program), installed_time), "the new program is in place");
        check(folder_files(start_menu, L"*Korvane*").first == 1, "one Start menu entry");
        check(uninstall_key() && exists(folder + L"\\uninstall.exe"),
              "uninstall entry and uninstaller");
    }

    step("a program that cannot be closed");
    // Held open by us, the program cannot be replaced nor removed, as if it ran and would not
    // close.
    HANDLE held = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    check(held != INVALID_HANDLE_VALUE, "the program is held open");
    set_write_time(program, old_time);
    const DWORD stopped = run_and_wait(silent);
    check(stopped == 2, "the installer stops with exit code 2 (" + std::to_string(stopped) + ")");
    check(uninstall_string(L"QuietUninstallString") == uninstall,
          "the installed apps entry uninstalls in place: " +
              narrow(uninstall_string(L"QuietUninstallString")));
    const DWORD kept = run_and_wait(uninstall);
    check(kept == 2, "the uninstaller stops with exit code 2 (" + std::to_string(kept) + ")");
    check(exists(program) && exists(folder + L"\\uninstall.exe") && exists(shortcut) &&
              uninstall_key(),
          "and leaves everything in place, its own entry too");
    // Has to be let go before the next step, whose uninstall could not remove the file otherwise.
    CloseHandle(held);

    step("silent uninstall while the program runs");
    {
        Program running(program, L"");
        check(running.window != nullptr, "the installed program runs");
        const DWORD code = run_and_wait(uninstall);
        check(code == 0, "the uninstaller ends with exit code 0 (" + std::to_string(code) + ")");
        // A copy of the uninstaller removes it and the folder once it has ended.
        wait_for([&] { return !exists(folder); }, 60000);
        check(running.exit_code(5000) == 0u, "the program was asked to close and ended with 0");
    }
    check(!exists(folder), "the program's folder is gone");
    check(!exists(shortcut), "the Start menu entry is gone");
    check(!uninstall_key(), "the installed apps entry is gone");

    step("the uninstaller started as a file (NSIS runs it from a copy)");
    check(run_and_wait(silent) == 0, "installed again");
    // Without `_?=` the uninstaller starts a copy of itself and ends at once, so its exit code
    // says nothing about the outcome and is not looked at. The wait for the folder to go takes its
    // place.
    run_and_wait(L"\"" + folder + L"\\uninstall.exe\" /S");
    wait_for([&] { return !exists(folder); }, 60000);
    check(!exists(folder) && !exists(shortcut) && !uninstall_key(), "everything is gone");
}

// Starts the program as a console starts a program of the Windows subsystem: with no standard
// handles of its own, or with `output` where they are redirected. Its exit code.
DWORD run_with_output(const std::wstring& exe, const std::wstring& arguments, HANDLE output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    // Handles are inherited only when there is one to hand over, and `output` itself must have
    // been opened as inheritable. With null, the flag above tells the program that it has no
    // standard handles.
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, output != nullptr, 0,
                        nullptr, nullptr, &startup, &process))
        return 9999;
    return finish(process, 30000);
}

// The text on this process's console, which is then cleared.
std::string take_console_text() {
    // CONOUT$ leads to the console's screen buffer even when the driver's own output is
    // redirected.
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    // The whole buffer, not just the visible part. Its rows come out one after the other, filled
    // with spaces and without line breaks, so a search finds an answer that stays within one row.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    std::wstring text(cells, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, text.data(), cells, {0, 0}, &read);
    text.resize(read);
    DWORD written = 0;
    // Cleared and with the cursor back at the top, so that the next call returns just what was
    // written since.
    FillConsoleOutputCharacterW(screen, L' ', cells, {0, 0}, &written);
    SetConsoleCursorPosition(screen, {0, 0});
    CloseHandle(screen);
    return narrow(text);
}

void scenario_command_line(const std::wstring& exe) {
    const struct {
        const wchar_t* arguments;
        DWORD exit_code;
        // A piece of the expected output, looked for in whatever stands on the console.
        const char* answer;
    } cases[] = {
        {L"-v", 0, "korvane "},
        {L"--help", 0, "Usage: korvane [-iconic | -maximized]  "},
        {L"/?", 0, "/?              show this help and exit, as -h does"},
        {L"--bogus", 2, "Try 'korvane --help' for more information."},
    };
    step("the answers reach the console the program was started from");
    // A process can have just one console, and AllocConsole fails while it is attached to another.
    FreeConsole();
    check(AllocConsole() != FALSE, "the driver has a console of its own");
    take_console_text();
    for (const auto& c : cases) {
        const std::string name = narrow(c.arguments);
        // The program gets no handles, so for its answer to show up here it has to reach the
        // console of the process that started it.
        const DWORD code = run_with_output(exe, c.arguments, nullptr);
        check(code == c.exit_code, name + " ends with exit code " + std::to_string(c.exit_code) +
                                       " (" + std::to_string(code) + ")");
        const std::string shown = take_console_text();
        check(shown.find(c.answer) != std::string::npos,
              name + " shows \"" + c.answer + "\" on the console");
        // Windows has no options of a platform underneath to pass on.
        check(shown.find("platform options") == std::string::npos,
              name + " names no platform options");
    }
    step("with no console, nothing is shown and the exit codes stand");
    FreeConsole();
    for (const auto& c : cases) {
        const DWORD code = run_with_output(exe, c.arguments, nullptr);
        check(code == c.exit_code, narrow(c.arguments) + " ends with exit code " +
                                       std::to_string(c.exit_code) + " (" + std::to_string(code) +
                                       ")");
    }
    step("redirected, the answer goes where it was sent");
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the number, Windows picks an unused name and creates the file, which CREATE_ALWAYS
    // then opens and empties.
    GetTempFileNameW(folder, L"kor", 0, path);
    // TRUE makes the handle inheritable; without that, the program could not write to it.
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    check(run_with_output(exe, L"-v", file) == 0, "-v > file ends with exit code 0");
    CloseHandle(file);
    std::string written;
    if (std::FILE* stream = _wfopen(path, L"rb")) {
        char buffer[256] = {};
        // The first 256 bytes are enough, as just the beginning is compared.
        written.assign(buffer, std::fread(buffer, 1, sizeof(buffer), stream));
        std::fclose(stream);
    }
    DeleteFileW(path);
    check(written.rfind("korvane ", 0) == 0, "the file holds the version: " + written);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Places, sizes and screenshots in real pixels, as the program (itself per-monitor aware)
    // has them: a driver unaware of density would be handed scaled coordinates at 144 dpi, as
    // Windows does and Wine does from version 10.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // 2 stands for a wrong call, here and for an unknown scenario; 1 is kept for failed checks.
    if (argc < 3) {
        std::puts("usage: korvane_driver PROGRAM SCENARIO [SCREENSHOT_FOLDER]");
        return 2;
    }
    const std::wstring exe = argv[1];
    const std::wstring scenario = argv[2];
    const std::wstring shots = argc > 3 ? argv[3] : L"";
    if (scenario == L"window") {
        scenario_window(exe, shots);
    } else if (scenario == L"keys") {
        scenario_keys(exe, shots);
    } else if (scenario == L"table-keys") {
        scenario_table_keys(exe, shots);
    } else if (scenario == L"show-states") {
        scenario_show_states(exe);
    } else if (scenario == L"small-screen") {
        scenario_small_screen(exe);
    } else if (scenario == L"dpi-144") {
        scenario_dpi(exe, shots);
    } else if (scenario == L"command-line") {
        scenario_command_line(exe);
    } else if (scenario == L"install") {
        // For this scenario the first argument is the installer, not the program.
        scenario_install(exe);
    } else {
        std::puts("unknown scenario");
        return 2;
    }
    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
