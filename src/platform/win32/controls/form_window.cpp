// The form's window itself: made and destroyed, its messages, frame, tab order and activation.
// Its fonts and scaling, scrolling, labels (painting and tooltips), menus and keys have files of
// their own (form_scaling.cpp, form_scrolling.cpp, form_labels.cpp, form_menus.cpp,
// form_keys.cpp); TForm's members on it are in t_form.cpp.

#include "platform/win32/controls/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/control_measures.h"
#include "platform/core/handler_boundary.h"
#include "platform/core/screen_rect.h"
#include "platform/core/scroll_into_view.h"
#include "platform/core/t_form.h"
#include "platform/core/t_menus.h"
#include "platform/core/table_navigation.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_accessible.h"
#include "platform/win32/controls/form_automation.h"
#include "platform/win32/controls/form_window_parts.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_button.h"
#include "platform/win32/controls/win32_edit.h"
#include "platform/win32/controls/win32_label.h"

namespace {

constexpr const wchar_t* form_class = L"KorvaneForm";

// The application's icon from the executable's resources, at the sizes the title bar and the
// taskbar show at `dpi`, rather than one shrunk.
constexpr std::array<std::pair<WPARAM, int>, 2> icon_sizes{
    {{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}}};

HICON main_icon(int metric, UINT dpi) {
    const int size = system_metric_for_dpi(metric, dpi);
    return static_cast<HICON>(
        LoadImageW(instance(), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

void register_form_class() {
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.hInstance = instance();
        // At the system's density, the class's icons are the window's: a window on a screen
        // of that density is given none of its own, each of which Wine converts for the X
        // window again.
        const UINT dpi = dpi_for_system();
        window_class.hIcon = main_icon(SM_CXICON, dpi);
        window_class.hIconSm = main_icon(SM_CXSMICON, dpi);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        window_class.lpszClassName = form_class;
        window_class.lpfnWndProc = DefWindowProcW;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

}  // namespace

// Text is measured on a memory device context of our own: a window's would cost a call to the
// window system for every measure. Until the window is made, the fonts are the system's density.
FormWindow::FormWindow() : measure_dc_(CreateCompatibleDC(nullptr)) {
    make_fonts(static_cast<int>(dpi_for_system()));
}

// The window is made once, with its caption and frame as set by then.
void FormWindow::create() {
    if (creation_tried_) return;
    creation_tried_ = true;
    register_form_class();
    const bool placed = frame_.width > 0;
    hwnd_ = CreateWindowExW(
        0, form_class, caption_.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
        placed ? frame_.left : CW_USEDEFAULT, placed ? frame_.top : CW_USEDEFAULT,
        placed ? frame_.width : CW_USEDEFAULT, placed ? frame_.height : CW_USEDEFAULT, nullptr,
        nullptr, instance(), nullptr);
    if (hwnd_ == nullptr) {
        creation_failed(GetLastError());
        return;
    }
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::window_proc));
    // On a screen of another density than the system's, icons of that density.
    const UINT dpi = dpi_for_window(hwnd_);
    if (dpi == dpi_for_system()) return;
    for (const auto& [kind, metric] : icon_sizes) {
        if (HICON icon = main_icon(metric, dpi))
            SendMessageW(hwnd_, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
}

void FormWindow::creation_failed(DWORD error) {
    if (!creation_error_) creation_error_ = error;
}

// The window and, before it, its children and the tooltips it owns are gone.
void FormWindow::destroyed() {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    tooltip_ = nullptr;
    focus_tooltip_ = nullptr;
    last_focus_ = nullptr;
    current_cell_ = nullptr;
    for (Win32Control* control : controls_) control->destroyed();
}

// Only a window still there is destroyed, without the messages of a closed one.
FormWindow::~FormWindow() {
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    DeleteDC(measure_dc_);
    DeleteObject(font_);
    DeleteObject(bold_font_);
}

// Every message goes through here: nothing thrown may cross the system's message loop.
LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                         LPARAM lparam) noexcept {
    auto* form = pointer_in<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
    LRESULT result = 0;
    call_handler([&] { result = form->handle_message(message, wparam, lparam); });
    return result;
}

LRESULT FormWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_COMMAND: {
            auto* const control = pointer_in<HWND>(lparam);
            const WORD notification = HIWORD(wparam);
            if (auto* button = dynamic_cast<Win32Button*>(control_of(control))) {
                if (notification == BN_CLICKED) button->click();
                if (notification == BN_SETFOCUS) scroll_into_view(*button);
                // Focused by a click as by Tab, the button is the default one: the dialog keys
                // then click it on Enter, and it is drawn with the default frame.
                if (notification == BN_SETFOCUS || notification == BN_KILLFOCUS) mark_default();
            } else if (const Win32Control* edit = control_of(control);
                       edit != nullptr && notification == EN_SETFOCUS) {
                scroll_into_view(*edit);
            }
            // Enter and Escape in an entry arrive as IDOK and IDCANCEL: no default or cancel
            // button, so nothing happens.
            return 0;
        }
        case DM_GETDEFID: {
            // The focused button, if one is: the dialog keys ask when the focus moves.
            const auto* button = dynamic_cast<Win32Button*>(control_of(GetFocus()));
            if (button == nullptr) return 0;
            return MAKELRESULT(GetDlgCtrlID(button->handle()), DC_HASDEFID);
        }
        case WM_ERASEBKGND:
            // WM_PAINT fills what the labels leave, so that no label flickers.
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_CONTEXTMENU:
            on_context_menu(pointer_in<HWND>(wparam),
                            POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            return 0;
        case WM_NOTIFY: {
            auto* header = pointer_in<NMHDR*>(lparam);
            if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
                on_tooltip_text(*pointer_in<NMTTDISPINFOW*>(lparam));
            }
            return 0;
        }
        case WM_ACTIVATE:
            on_activate(wparam);
            if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0) return 0;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            on_focus(message == WM_SETFOCUS, pointer_in<HWND>(wparam));
            return 0;
        case WM_SIZE:
            if (loaded_) update_scroll_bars();
            break;
        case WM_MOVE:
            // The keyboard's tooltip stays with its cell.
            if (focus_tooltip_ != nullptr) focus_moved(focused_item());
            break;
        case WM_HSCROLL:
            on_scroll(SB_HORZ, LOWORD(wparam));
            return 0;
        case WM_VSCROLL:
            on_scroll(SB_VERT, LOWORD(wparam));
            return 0;
        case WM_MOUSEWHEEL: {
            const int pixels =
                wheel_pixels(GET_WHEEL_DELTA_WPARAM(wparam), line_height_, wheel_remainder_);
            scroll_to({scroll_.x, scroll_.y + pixels});
            return 0;
        }
        case WM_DPICHANGED: {
            // The frame keeps its size, as it does when the window is made; only the places
            // and fonts follow the new density. The message may come from any program, with no
            // suggested place or one off every screen: the frame goes there, kept on a screen.
            rescale(LOWORD(wparam));
            RECT frame{};
            GetWindowRect(hwnd_, &frame);
            if (const auto* suggested = pointer_in<const RECT*>(lparam)) {
                // Far off every screen still, but with room to add the frame's size.
                constexpr LONG far_off = 1 << 24;
                OffsetRect(&frame, std::clamp(suggested->left, -far_off, far_off) - frame.left,
                           std::clamp(suggested->top, -far_off, far_off) - frame.top);
            }
            move_on_screen(frame);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_GETOBJECT:
            if (const auto answer = answer_automation(wparam, lparam)) return *answer;
            if (const auto answer = answer_accessible(wparam, lparam)) return *answer;
            break;
        case WM_DESTROY:
            automation_window_destroyed();
            accessible_window_destroyed();
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND hwnd = hwnd_;
            destroyed();
            return DefWindowProcW(hwnd, message, wparam, lparam);
        }
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session ends: nothing to save, and the system ends the process once this
            // returns, so end it here with the exit code of a closed window.
            if (wparam != 0) ExitProcess(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void FormWindow::keep(Win32Control* control) {
    items_.push_back(control);
    controls_.push_back(control);
}

void FormWindow::keep(Win32Label* label) {
    items_.push_back(label);
    labels_.push_back(label);
}

Win32Control* FormWindow::control_of(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    // Only among the controls made: a lookup makes none.
    const auto found = std::ranges::find(controls_, hwnd, &Win32Control::handle);
    return found == controls_.end() ? nullptr : *found;
}

void FormWindow::set_caption(std::wstring caption) {
    caption_ = std::move(caption);
    if (hwnd_ != nullptr) SetWindowTextW(hwnd_, caption_.c_str());
}

void FormWindow::set_frame(TRect frame) {
    frame_ = frame;
    if (hwnd_ == nullptr) return;
    SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::set_tab_order(Win32Control& control, int tab_order) {
    tab_order_.emplace_back(tab_order, &control);
}

// The window and its controls are made here, at their final places, texts and fonts, and in
// their final order, while nothing is shown: the first frame is drawn once.
void FormWindow::loaded() {
    loaded_ = true;
    create();
    if (hwnd_ == nullptr) return;
    // The controls stand at their designed places in the window font already: only another
    // density or font height moves them.
    const int dpi = static_cast<int>(dpi_for_window(hwnd_));
    if (dpi != dpi_ || line_height_ != TForm::designed_text_height) rescale(dpi);
    std::ranges::stable_sort(tab_order_, {}, &std::pair<int, Win32Control*>::first);
    order_controls();
    update_scroll_bars();
    keep_on_screen();
}

// The order of the child windows is the dialog keys' tab order: those that take the focus
// come first, in tab order; the rest follow in creation order.
void FormWindow::order_controls() {
    HWND after = HWND_TOP;
    for (const auto& [tab_order, control] : tab_order_) {
        HWND hwnd = control->create();
        if (hwnd == nullptr) continue;
        // Made in this order, they stand in it; one made earlier moves to its place.
        const HWND now_after =
            after == HWND_TOP ? GetWindow(hwnd_, GW_CHILD) : GetWindow(after, GW_HWNDNEXT);
        if (now_after != hwnd) {
            SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        after = hwnd;
    }
    for (Win32Control* control : controls_) control->create();
}

void FormWindow::keep_on_screen() {
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    move_on_screen(frame);
}

// One move, straight to the place kept on the work area of the screen nearest `frame`.
void FormWindow::move_on_screen(RECT frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    POINT place{frame.left, frame.top};
    if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) {
        place = kept_on_screen(place, {frame.right - frame.left, frame.bottom - frame.top},
                               monitor.rcWork);
    }
    RECT now{};
    GetWindowRect(hwnd_, &now);
    if (place.x != now.left || place.y != now.top) {
        SetWindowPos(hwnd_, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

POINT FormWindow::kept_on_screen(POINT place, SIZE size, RECT work_area) {
    const ScreenRect kept =
        ::kept_on_screen({place.x, place.y, size.cx, size.cy},
                         {work_area.left, work_area.top, work_area.right - work_area.left,
                          work_area.bottom - work_area.top});
    return {kept.left, kept.top};
}

// The first activation starts at the first control in tab order with its text selected, as if
// tabbed to; every later one returns to the control that had the focus.
void FormWindow::on_activate(WPARAM wparam) {
    if (LOWORD(wparam) == WA_INACTIVE) {
        // The window itself while the keyboard is on a cell.
        HWND focus = GetFocus();
        if (focus != nullptr && (focus == hwnd_ || IsChild(hwnd_, focus))) last_focus_ = focus;
        return;
    }
    if (HIWORD(wparam) != 0) return;  // minimized
    if (!activated_ && !tab_order_.empty()) {
        activated_ = true;
        last_focus_ = tab_order_.front().second->handle();
        SetFocus(last_focus_);
        if (dynamic_cast<Win32Edit*>(tab_order_.front().second) != nullptr)
            SendMessageW(last_focus_, EM_SETSEL, 0, -1);
        return;
    }
    SetFocus(last_focus_ != nullptr && IsWindow(last_focus_) ? last_focus_ : hwnd_);
}

// The form owns its window. Its destructor is the class's first virtual function, so TForm's
// type information is emitted here, with the window whatever links the window links too.
TForm::TForm() : window_(std::make_unique<FormWindow>()) {}

TForm::~TForm() = default;
