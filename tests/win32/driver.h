#pragma once

// What the end-to-end driver's scenarios share: starting korvane.exe and finding its windows,
// reading controls, sending keys and clicks, reading the screen, checks and screenshots.
// driver_common.cpp and driver_screen.cpp hold them; each scenario has a file of its own.

#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// The failed checks so far: the driver's exit code is 0 only while there are none.
extern int failures;

std::string narrow(const std::wstring& text);
void check(bool ok, const std::string& what);
void step(const char* name);
bool wait_for(const std::function<bool()>& condition, int milliseconds = 10000);

std::wstring text_of(HWND hwnd);
std::wstring class_of(HWND hwnd);

struct Program {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;

    Program(const std::wstring& exe, const std::wstring& arguments, int show = -1);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&&) = delete;
    Program& operator=(Program&&) = delete;

    // A top-level window of this process.
    HWND find(const wchar_t* window_class, const wchar_t* title) const;
    std::optional<DWORD> exit_code(int milliseconds = 10000) const;
    HWND focus() const;
};

struct Child {
    HWND hwnd;
    std::wstring window_class;
    RECT rect;  // on the form's client area
};

std::vector<Child> children_of(HWND parent);

// A label as MSAA shows it from this process (driver_msaa.cpp): a simple child of the form's
// client object.
struct Label {
    long id = 0;
    std::wstring name;   // a cell's race and column ("Barbarian STR"), a header's text
    std::wstring value;  // a cell's number
    long role = 0;
    long state = 0;
    RECT screen{};  // on the screen
    RECT rect{};    // on the form's client area

    bool focused() const { return (state & STATE_SYSTEM_FOCUSED) != 0; }
    bool selected() const { return (state & STATE_SYSTEM_SELECTED) != 0; }
};

// The form's labels, in its order; the one with the focus, if one has it; a control's own
// client object's name.
std::vector<Label> labels_of(HWND form);
// The window's MSAA client object, the caller's to release; none if it gives none.
IAccessible* msaa_client(HWND window);
std::optional<Label> focused_label(HWND form);
std::wstring msaa_name(HWND control);
// The label at a point on the screen, or next to one in a direction (NAVDIR_...), by the
// client object's own answer: its child id, 0 for none or for anything but a label.
long label_hit(HWND form, POINT point);
long label_next(HWND form, long id, long direction);
// The label whose top left corner is at the designed place.
std::optional<Label> label_in(const std::vector<Label>& labels, int left, int top, double scale);

struct Form {
    HWND window;
    std::vector<Child> children;
    double scale = 1.0;

    explicit Form(HWND hwnd, double scale_ = 1.0)
        : window(hwnd), children(children_of(hwnd)), scale(scale_) {}

    // The control whose top left corner is at the designed place.
    HWND at(int left, int top) const {
        const auto x = static_cast<LONG>(std::lround(left * scale));
        const auto y = static_cast<LONG>(std::lround(top * scale));
        for (const Child& child : children) {
            if (std::abs(child.rect.left - x) <= 1 && std::abs(child.rect.top - y) <= 1)
                return child.hwnd;
        }
        return nullptr;
    }

    // The label whose top left corner is at the designed place, read now.
    std::optional<Label> label_at(int left, int top) const;
    // Its value (a cell's number), else its name; "(no label)" where there is none.
    std::wstring text_at(int left, int top) const;
    // The label there has the focus, as MSAA says both ways (the focus and its state).
    bool focus_at(int left, int top) const;
    // Where the focus is among the labels, for a failed check's message.
    std::string focus_text() const;
};

// STR DEX CON WIS INT CHA on screen.
inline constexpr int columns[] = {100, 150, 200, 250, 300, 350};
inline constexpr int row_tops[] = {50, 70, 90, 110, 130, 150, 170, 190};
inline const wchar_t* const races[] = {L"Barbarian:", L"Dwarf:",  L"Elf:",   L"Gnome:",
                                       L"Half-elf:",  L"Hobbit:", L"Human:", L"Troll:"};
inline const wchar_t* const headers[] = {L"STR:", L"DEX:", L"CON:", L"WIS:", L"INT:", L"CHA:"};
// As MSAA names them, without the colons.
inline const wchar_t* const race_names[] = {L"Barbarian", L"Dwarf",  L"Elf",   L"Gnome",
                                            L"Half elf",  L"Hobbit", L"Human", L"Troll"};
inline const wchar_t* const header_names[] = {L"STR", L"DEX", L"CON", L"WIS", L"INT", L"CHA"};
// Costs in screen order (STR DEX CON WIS INT CHA).
inline constexpr int costs[8][6] = {{5, 8, 7, 18, 18, 10},   {5, 14, 5, 18, 13, 10},
                                    {13, 10, 20, 5, 7, 10},  {20, 7, 20, 5, 5, 10},
                                    {12, 10, 15, 6, 11, 10}, {18, 3, 15, 10, 11, 10},
                                    {11, 8, 13, 6, 14, 10},  {4, 14, 4, 20, 20, 10}};
inline constexpr int sums[] = {66, 65, 65, 67, 64, 67, 62, 72};

// The screen (driver_screen.cpp).
COLORREF screen_pixel(const RECT& screen, int dx, int dy);
COLORREF screen_pixel(HWND control, int dx, int dy);
bool lime(const Label& total);
// The rows whose total shows lime, and those whose total MSAA says is selected.
std::vector<int> lime_rows(const Form& form);
std::vector<int> selected_rows(const Form& form);
// `text` shows in bold in `rect` on the screen, judged by its ink.
bool bold(const RECT& rect, const std::wstring& text);
// The ink in `rect` on the screen ends at its right edge, as a right-aligned text's does.
bool ends_right(const RECT& rect);
bool shows_stop_icon(HWND icon_static);
COLORREF button_edge(HWND button);
bool looks_default(HWND button, COLORREF ordinary);
bool looks_ordinary(HWND button, COLORREF ordinary);
void screenshot(HWND window, const std::wstring& folder, const std::wstring& name);

// Input and the desktop (driver_common.cpp).
void key(WORD vk, bool shift = false, bool ctrl = false, bool alt = false);
// A click of the left or right button in the middle of a box on the screen; the mouse stays there.
void press_mouse(const RECT& screen, bool right);
void click(HWND control);
std::wstring clipboard_text();
void activate(HWND window);
DWORD finish(const PROCESS_INFORMATION& process, DWORD milliseconds);

// The scenarios, each file's in turn: driver_window.cpp, driver_keys.cpp, driver_start_up.cpp,
// driver_install.cpp, driver_install_pages.cpp, driver_command_line.cpp.
void scenario_window(const std::wstring& exe, const std::wstring& shots);
void scenario_keys(const std::wstring& exe, const std::wstring& shots);
void scenario_table_keys(const std::wstring& exe, const std::wstring& shots);
void scenario_show_states(const std::wstring& exe);
void scenario_small_screen(const std::wstring& exe);
void scenario_dpi(const std::wstring& exe, const std::wstring& shots);
void scenario_install(const std::wstring& setup, const std::wstring& licence);
void scenario_install_pages(const std::wstring& setup, const std::wstring& shots);
void scenario_command_line(const std::wstring& exe);

}  // namespace driver
