#include "platform/win32/controls/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "platform/core/control_measures.h"
#include "platform/core/handler_boundary.h"
#include "platform/core/screen_rect.h"
#include "platform/core/scroll_into_view.h"
#include "platform/core/t_form.h"
#include "platform/core/t_menus.h"
#include "platform/core/table_navigation.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_button.h"
#include "platform/win32/controls/win32_edit.h"
#include "platform/win32/controls/win32_label.h"

namespace {

constexpr const wchar_t* form_class = L"KorvaneForm";
constexpr const wchar_t* window_face = L"MS Sans Serif";

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

void register_form_class() {
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.hInstance = instance();
        // The application's icon, from the executable's resources.
        window_class.hIcon = LoadIconW(instance(), L"MAINICON");
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        window_class.lpszClassName = form_class;
        window_class.lpfnWndProc = DefWindowProcW;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

HFONT make_font(int pixels, bool bold) {
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(font.lfFaceName, window_face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// Windows passes handles and structures in a message's integer parameters.
template <class Pointer, class Parameter>
Pointer pointer_in(Parameter value) {
    return reinterpret_cast<Pointer>(value);  // NOLINT(performance-no-int-to-ptr)
}

bool key_down(int key) {
    return GetKeyState(key) < 0;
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
    // The icon at the sizes the title bar and the taskbar show, rather than one shrunk.
    const UINT dpi = dpi_for_window(hwnd_);
    for (const auto& [kind, metric] :
         {std::pair<WPARAM, int>{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}}) {
        const int size = system_metric_for_dpi(metric, dpi);
        HANDLE icon = LoadImageW(instance(), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED);
        if (icon != nullptr) SendMessageW(hwnd_, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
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
    last_focus_ = nullptr;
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
    for (const auto& [color, brush] : brushes_) DeleteObject(brush);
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
                if (notification == BN_SETFOCUS) scroll_into_view(control);
                // Focused by a click as by Tab, the button is the default one: the dialog keys
                // then click it on Enter, and it is drawn with the default frame.
                if (notification == BN_SETFOCUS || notification == BN_KILLFOCUS) mark_default();
            } else if (control_of(control) != nullptr && notification == EN_SETFOCUS) {
                scroll_into_view(control);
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
        case WM_CTLCOLORSTATIC:
            return color_label(pointer_in<HDC>(wparam), pointer_in<HWND>(lparam));
        case WM_CONTEXTMENU:
            show_popup_menu(pointer_in<HWND>(wparam),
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
            if (last_focus_ != nullptr && IsWindow(last_focus_)) SetFocus(last_focus_);
            return 0;
        case WM_SIZE:
            if (loaded_) update_scroll_bars();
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
            // and fonts follow the new density.
            const auto* suggested = pointer_in<const RECT*>(lparam);
            rescale(LOWORD(wparam));
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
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

void FormWindow::set_popup_menu(Win32Control& control, TPopupMenu& menu) {
    popup_menus_.emplace_back(&control, &menu);
}

// The window font for `dpi`, and its line height. Once the form is loaded, the line height
// sets the scale of the places, and the headers' bold font is the window font's size in whole
// points times that scale.
void FormWindow::make_fonts(int dpi) {
    dpi_ = dpi;
    const int pixels = MulDiv(TForm::designed_font_pixels, dpi, TForm::designed_dpi);
    if (font_ != nullptr) DeleteObject(font_);
    font_ = make_font(pixels, false);
    HDC dc = measure_dc_;
    HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    line_height_ = metrics.tmHeight;
    int bold_pixels = pixels;
    if (loaded_ && line_height_ != TForm::designed_text_height) {
        scale_ = static_cast<double>(line_height_) / TForm::designed_text_height;
        header_points_ = header_points(pixels, dpi, scale_);
        bold_pixels = MulDiv(header_points_, dpi, 72);
    } else if (loaded_) {
        scale_ = 1.0;
    }
    if (bold_font_ != nullptr) DeleteObject(bold_font_);
    bold_font_ = make_font(bold_pixels, true);
}

void FormWindow::rescale(int dpi) {
    make_fonts(dpi);
    rescaling_ = true;
    for (Win32Control* control : controls_) {
        control->reposition();
        control->fonts_changed();
    }
    rescaling_ = false;
    update_scroll_bars();
}

SIZE FormWindow::text_size(const std::wstring& text, bool bold) const {
    HDC dc = measure_dc_;
    HGDIOBJ previous = SelectObject(dc, font(bold));
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    SelectObject(dc, previous);
    return size;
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

// Tooltips are wanted once the mouse is over the window, not for the first frame.
void FormWindow::create_tooltips() {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance(), nullptr);
    // Without tooltips a cut number still shows in its cell; they are not asked for again.
    if (tooltip_ == nullptr) return;
    for (Win32Control* control : controls_) {
        if (dynamic_cast<Win32Label*>(control) == nullptr) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        if (control->handle() == nullptr) continue;
        tool.uId = reinterpret_cast<UINT_PTR>(control->handle());
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The order of the child windows is both the dialog keys' tab order and what screen readers
// take an entry's name from: the static text just before it. So the controls that take the
// focus come first, in tab order, each entry after the label that reads as its name; the rest
// follow in creation order.
void FormWindow::order_controls() {
    std::vector<Win32Control*> order;
    for (const auto& [tab_order, control] : tab_order_) {
        if (dynamic_cast<Win32Edit*>(control) != nullptr && !control->accessible_name().empty()) {
            const std::wstring& name = control->accessible_name();
            for (Win32Control* candidate : controls_) {
                const auto* label = dynamic_cast<Win32Label*>(candidate);
                if (label == nullptr || std::ranges::find(order, candidate) != order.end())
                    continue;
                const std::wstring caption = label->wide_caption();
                if (caption == name || caption == name + L":") {
                    order.push_back(candidate);
                    break;
                }
            }
        }
        order.push_back(control);
    }
    // Made in this order, they stand in it; one made earlier moves to its place. The others
    // follow in creation order.
    HWND after = HWND_TOP;
    for (Win32Control* control : order) {
        HWND hwnd = control->create();
        if (hwnd == nullptr) continue;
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
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const POINT place =
        kept_on_screen({frame.left, frame.top},
                       {frame.right - frame.left, frame.bottom - frame.top}, monitor.rcWork);
    if (place.x != frame.left || place.y != frame.top) {
        SetWindowPos(hwnd_, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int FormWindow::wheel_pixels(int delta, int line_height, int& remainder) {
    // A notch (WHEEL_DELTA) is three lines; upwards (positive) scrolls towards the top.
    const int total = remainder - delta * 3 * line_height;
    remainder = total % WHEEL_DELTA;
    return total / WHEEL_DELTA;
}

POINT FormWindow::kept_on_screen(POINT place, SIZE size, RECT work_area) {
    const ScreenRect kept =
        ::kept_on_screen({place.x, place.y, size.cx, size.cy},
                         {work_area.left, work_area.top, work_area.right - work_area.left,
                          work_area.bottom - work_area.top});
    return {kept.left, kept.top};
}

void FormWindow::extent_changed() {
    if (loaded_ && !rescaling_) update_scroll_bars();
}

// Scroll bars show where the client area is smaller than the controls' extent, and scroll them
// all together.
void FormWindow::update_scroll_bars() {
    SIZE extent{0, 0};
    for (const Win32Control* control : controls_) {
        const TRect bounds = control->bounds();
        extent.cx = std::max(extent.cx, static_cast<LONG>(bounds.left + bounds.width));
        extent.cy = std::max(extent.cy, static_cast<LONG>(bounds.top + bounds.height));
    }
    extent_ = extent;
    // Showing one bar can narrow the client area enough to need the other: the system sends
    // WM_SIZE again, which comes back here.
    RECT client{};
    GetClientRect(hwnd_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = std::max(0L, extent.cx - 1);
    info.nPage = static_cast<UINT>(client.right);
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    info.nMax = std::max(0L, extent.cy - 1);
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    scroll_to(scroll_);
}

void FormWindow::scroll_to(POINT position) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    position.x = std::clamp(position.x, 0L, std::max(0L, extent_.cx - client.right));
    position.y = std::clamp(position.y, 0L, std::max(0L, extent_.cy - client.bottom));
    if (position.x == scroll_.x && position.y == scroll_.y) return;
    const int dx = static_cast<int>(scroll_.x - position.x);
    const int dy = static_cast<int>(scroll_.y - position.y);
    scroll_ = position;
    ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    SetScrollPos(hwnd_, SB_HORZ, static_cast<int>(position.x), TRUE);
    SetScrollPos(hwnd_, SB_VERT, static_cast<int>(position.y), TRUE);
}

void FormWindow::on_scroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
        case SB_LINEUP:
            position -= line_height_;
            break;
        case SB_LINEDOWN:
            position += line_height_;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            return;
    }
    scroll_to(bar == SB_HORZ ? POINT{position, scroll_.y} : POINT{scroll_.x, position});
}

// A control that takes the focus while partly hidden scrolls fully into view, by the platform
// core's rule; the client area excludes the scroll bars.
void FormWindow::scroll_into_view(HWND control) {
    const Win32Control* focused = control_of(control);
    if (focused == nullptr) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const ScrollPosition to = scrolled_into_view(
        {static_cast<int>(scroll_.x), static_cast<int>(scroll_.y)}, static_cast<int>(client.right),
        static_cast<int>(client.bottom), focused->bounds());
    scroll_to({to.x, to.y});
}

// Every label is opaque: its own colour (white, lime) with black text, or the window's.
LRESULT FormWindow::color_label(HDC dc, HWND label) {
    const auto* control = dynamic_cast<Win32Label*>(control_of(label));
    const std::optional<TColor> color = control != nullptr ? control->Color() : std::nullopt;
    if (!color) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    const COLORREF background = RGB(color->red, color->green, color->blue);
    auto brush = std::ranges::find(brushes_, background, &std::pair<COLORREF, HBRUSH>::first);
    if (brush == brushes_.end()) {
        brush = brushes_.insert(brushes_.end(), {background, CreateSolidBrush(background)});
    }
    SetTextColor(dc, control->text_color());
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(brush->second);
}

void FormWindow::show_popup_menu(HWND control, POINT at) {
    const auto found = std::ranges::find_if(
        popup_menus_, [control](const auto& entry) { return entry.first->handle() == control; });
    if (found == popup_menus_.end()) return;
    TPopupMenu& menu = *found->second;
    const bool from_keyboard = at.x == -1 && at.y == -1;
    if (from_keyboard) {
        // At the control's bottom left, below it.
        RECT bounds{};
        GetWindowRect(control, &bounds);
        at = {bounds.left, bounds.bottom};
    }
    HMENU shown = CreatePopupMenu();
    for (std::size_t i = 0; i < menu.Items().size(); ++i) {
        const TMenuItem& item = *menu.Items()[i];
        std::wstring caption = widen(item.Caption);
        if (!item.ShortCut.empty()) {
            caption += L'\t' + widen(shortcut_label(item.ShortCut));
        }
        AppendMenuW(shown, MF_STRING, i + 1, caption.c_str());
    }
    // From the keyboard, its first item highlighted (context_menu_key).
    if (from_keyboard) PostMessageW(hwnd_, WM_KEYDOWN, VK_DOWN, 0);
    const int chosen = static_cast<int>(TrackPopupMenu(
        shown, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_, nullptr));
    DestroyMenu(shown);
    if (chosen <= 0) return;
    TMenuItem* item = menu.Items()[static_cast<std::size_t>(chosen - 1)].get();
    menu.PopupComponent = dynamic_cast<TControl*>(control_of(control));
    call_handler([item] { item->OnClick(item); });
    menu.PopupComponent = nullptr;
}

// Only a caption cut by its box has a tooltip: the whole caption.
void FormWindow::on_tooltip_text(NMTTDISPINFOW& info) {
    const auto* label = dynamic_cast<Win32Label*>(control_of(pointer_in<HWND>(info.hdr.idFrom)));
    info.szText[0] = L'\0';
    info.lpszText = info.szText;
    if (label == nullptr || !label->cut()) return;
    tooltip_text_ = label->wide_caption();
    info.lpszText = tooltip_text_.data();
}

// The first activation starts at the first control in tab order with its text selected, as if
// tabbed to; every later one returns to the control that had the focus.
void FormWindow::on_activate(WPARAM wparam) {
    if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) last_focus_ = focus;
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

bool FormWindow::pre_translate(MSG& message) {
    if (hwnd_ == nullptr || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
    if (!tooltips_tried_ && message.message == WM_MOUSEMOVE) {
        tooltips_tried_ = true;
        create_tooltips();
    }
    if (context_menu_key(message)) return true;
    if (table_key(message)) return true;
    if (message.message == WM_KEYDOWN && message.wParam >= 'A' && message.wParam <= 'Z') {
        const bool ctrl = key_down(VK_CONTROL);
        const bool shift = key_down(VK_SHIFT);
        std::vector<TPopupMenu*> seen;
        for (const auto& [control, menu] : popup_menus_) {
            if (std::ranges::find(seen, menu) != seen.end()) continue;
            seen.push_back(menu);
            for (const auto& item : menu->Items()) {
                const TShortCut key = item->ShortCut;
                if (key.empty() || static_cast<WPARAM>(key.key) != message.wParam ||
                    key.ctrl != ctrl || key.shift != shift)
                    continue;
                TMenuItem* chosen = item.get();
                call_handler([chosen] { chosen->OnClick(chosen); });
                return true;
            }
        }
    }
    const bool handled = IsDialogMessageW(hwnd_, &message) != FALSE;
    // The dialog keys set and clear the default style themselves as they move the focus.
    if (handled && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) mark_default();
    return handled;
}

// Shift+F10 and the Menu key open the focused control's context menu here rather than in the
// system's default handling, which opens an entry's edit menu with no item highlighted: the
// menu's own loop takes a Down key waiting in the queue as it starts, and highlights its first
// item that can be chosen, so that Enter chooses it. A control without a menu (SUM) opens none.
bool FormWindow::context_menu_key(const MSG& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    const bool menu_key =
        message.wParam == VK_APPS || (message.wParam == VK_F10 && key_down(VK_SHIFT));
    if (up && context_key_down_ && (message.wParam == VK_APPS || message.wParam == VK_F10)) {
        // Its release would open the menu again (the Menu key) or the window's menu (F10).
        context_key_down_ = false;
        return true;
    }
    if (!down || !menu_key) return false;
    context_key_down_ = true;
    HWND focus = GetFocus();
    Win32Control* focused = control_of(focus);
    if (dynamic_cast<Win32Edit*>(focused) != nullptr) {
        PostMessageW(focus, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageW(focus, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), MAKELPARAM(-1, -1));
    } else if (focused != nullptr) {
        show_popup_menu(focus, {-1, -1});
    }
    return true;
}

bool FormWindow::in_table() const {
    const auto* label = dynamic_cast<const Win32Label*>(control_of(GetFocus()));
    if (label == nullptr) return false;
    const auto place = table_.place_of(label);
    return place && place->column >= 0;
}

// F6 anywhere in the window; Escape, the arrows, Home and End on a cell. Tab and Shift+Tab on a
// cell go on from the control the table was entered from: the dialog keys take them from there.
bool FormWindow::table_key(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const bool control = key_down(VK_CONTROL);
    const bool plain = !control && !key_down(VK_SHIFT) && !key_down(VK_MENU);
    if (message.wParam == VK_F6 && plain) {
        toggle_table_focus();
        return true;
    }
    if (!in_table()) return false;
    std::optional<TableKey> key;
    switch (message.wParam) {
        case VK_ESCAPE:
            if (!plain) return false;
            toggle_table_focus();
            return true;
        case VK_TAB:
            if (before_table_ != nullptr && IsWindow(before_table_)) SetFocus(before_table_);
            return false;
        case VK_LEFT:
            key = TableKey::left;
            break;
        case VK_RIGHT:
            key = TableKey::right;
            break;
        case VK_UP:
            key = TableKey::up;
            break;
        case VK_DOWN:
            key = TableKey::down;
            break;
        case VK_HOME:
            key = TableKey::home;
            break;
        case VK_END:
            key = TableKey::end;
            break;
        default:
            return false;
    }
    if (key_down(VK_SHIFT) || key_down(VK_MENU)) return false;
    const std::optional<TableMove> move = table_move_for(*key, control);
    if (!move) return false;
    focus_cell(moved_in_table(table_.row_count(), table_.column_count(), table_place_, *move));
    return true;
}

void FormWindow::toggle_table_focus() {
    if (table_.cells.empty() || table_.column_headers.empty()) return;
    if (in_table()) {
        if (before_table_ != nullptr && IsWindow(before_table_)) SetFocus(before_table_);
        return;
    }
    before_table_ = GetFocus();
    std::optional<TableLayout::Place> selected;
    if (selection_since_visit_) {
        // A new result: its selected cell, the cheapest total, rather than the cell last left.
        selection_since_visit_ = false;
        for (std::size_t row = 0; row < table_.cells.size(); ++row) {
            for (std::size_t column = 0; column < table_.cells[row].size(); ++column) {
                if (table_.cells[row][column]->Selected()) {
                    selected = {static_cast<int>(row), static_cast<int>(column)};
                }
            }
        }
    }
    focus_cell(
        table_entry_place(table_.row_count(), table_.column_count(), selected, table_place_));
}

void FormWindow::focus_cell(TableLayout::Place place) {
    table_place_ = clamped_to_table(table_.row_count(), table_.column_count(), place);
    auto* cell =
        dynamic_cast<Win32Control*>(table_.cells[static_cast<std::size_t>(table_place_.row)]
                                                [static_cast<std::size_t>(table_place_.column)]);
    if (cell == nullptr || cell->handle() == nullptr) return;
    // Statics take the focus only when given it, and tell nothing of it: scrolled here.
    SetFocus(cell->handle());
    scroll_into_view(cell->handle());
}

// The focused push button is the default one, and no other is.
void FormWindow::mark_default() {
    HWND focus = GetFocus();
    for (Win32Control* control : controls_) {
        if (dynamic_cast<Win32Button*>(control) == nullptr || control->handle() == nullptr)
            continue;
        HWND button = control->handle();
        const LONG_PTR kind = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
        const LONG_PTR wanted = button == focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (kind != wanted) SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
}

// The form and its controls, on the window.

TForm::TForm() : window_(std::make_unique<FormWindow>()) {}

TForm::~TForm() = default;

void TForm::SetCaption(std::string_view caption) {
    window_->set_caption(widen(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    window_->set_frame({left, top, width, height});
}

TLabel* TForm::NewLabel() {
    return window_->add<Win32Label>();
}

TEdit* TForm::NewEdit() {
    return window_->add<Win32Edit>();
}

TButton* TForm::NewButton() {
    return window_->add<Win32Button>();
}

void TForm::SetTabOrder(TControl& control, int tab_order) {
    window_->set_tab_order(dynamic_cast<Win32Control&>(control), tab_order);
}

void TForm::SetPopupMenu(TControl& control, TPopupMenu& menu) {
    window_->set_popup_menu(dynamic_cast<Win32Control&>(control), menu);
}

void TForm::Loaded() {
    window_->loaded();
}

// Windows' system controls give a screen reader no way to hear a message without moving the
// focus short of UI Automation's notification events, which need a provider of our own.
void TForm::Announce(std::string_view /*message*/) {}

void TForm::SetAccessibleTable(TableLayout table) {
    table.check_shape();
    window_->set_table_layout(std::move(table));
}
