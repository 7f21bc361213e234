// The labels as a screen reader finds them from another process, through MSAA: the form's
// client object's simple children, with their names, values, roles, states and places, the one
// with the focus, and an entry's own name. The program's labels have no windows of their own to
// read, so this is how the scenarios read them.

#include <cmath>
#include <cstdlib>

#include "driver.h"

namespace driver {

namespace {

// Calls from here go straight to the program, without this thread pumping messages for them.
bool com_ready() {
    static const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    return ready;
}

}  // namespace

IAccessible* msaa_client(HWND window) {
    IAccessible* client = nullptr;
    // By __uuidof: MinGW-w64's import library gives IID_IAccessible as a function's thunk.
    if (!com_ready() || FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                          __uuidof(IAccessible),
                                                          reinterpret_cast<void**>(&client))))
        return nullptr;
    return client;
}

namespace {

VARIANT child(long id) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = id;
    return value;
}

std::wstring text(IAccessible* object, HRESULT (IAccessible::*getter)(VARIANT, BSTR*), long id) {
    BSTR value = nullptr;
    std::wstring read;
    if (SUCCEEDED((object->*getter)(child(id), &value)) && value != nullptr) read = value;
    SysFreeString(value);
    return read;
}

long number(IAccessible* object, HRESULT (IAccessible::*getter)(VARIANT, VARIANT*), long id) {
    VARIANT value;
    VariantInit(&value);
    long read = 0;
    if (SUCCEEDED((object->*getter)(child(id), &value)) && value.vt == VT_I4) read = value.lVal;
    VariantClear(&value);
    return read;
}

}  // namespace

std::vector<Label> labels_of(HWND form) {
    std::vector<Label> labels;
    IAccessible* client = msaa_client(form);
    if (client == nullptr) return labels;
    long count = 0;
    client->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        // A control window is an object of its own; a label is a simple element.
        IDispatch* object = nullptr;
        if (client->get_accChild(child(id), &object) == S_OK && object != nullptr) {
            object->Release();
            continue;
        }
        Label label;
        label.id = id;
        label.name = text(client, &IAccessible::get_accName, id);
        label.value = text(client, &IAccessible::get_accValue, id);
        label.role = number(client, &IAccessible::get_accRole, id);
        label.state = number(client, &IAccessible::get_accState, id);
        long left = 0;
        long top = 0;
        long width = 0;
        long height = 0;
        client->accLocation(&left, &top, &width, &height, child(id));
        label.screen = {left, top, left + width, top + height};
        label.rect = label.screen;
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&label.rect), 2);
        labels.push_back(label);
    }
    client->Release();
    return labels;
}

std::optional<Label> focused_label(HWND form) {
    IAccessible* client = msaa_client(form);
    if (client == nullptr) return std::nullopt;
    VARIANT focus;
    VariantInit(&focus);
    const bool on_label =
        SUCCEEDED(client->get_accFocus(&focus)) && focus.vt == VT_I4 && focus.lVal != CHILDID_SELF;
    const long id = on_label ? focus.lVal : 0;
    VariantClear(&focus);
    client->Release();
    if (!on_label) return std::nullopt;
    for (const Label& label : labels_of(form)) {
        if (label.id == id) return label;
    }
    return std::nullopt;
}

namespace {

// A child id in `found`, or 0 for anything else, which it clears.
long child_in(VARIANT& found) {
    const long id = found.vt == VT_I4 ? found.lVal : 0;
    VariantClear(&found);
    return id;
}

}  // namespace

long label_hit(HWND form, POINT point) {
    IAccessible* client = msaa_client(form);
    if (client == nullptr) return 0;
    VARIANT found;
    VariantInit(&found);
    client->accHitTest(point.x, point.y, &found);
    client->Release();
    return child_in(found);
}

long label_next(HWND form, long id, long direction) {
    IAccessible* client = msaa_client(form);
    if (client == nullptr) return 0;
    VARIANT found;
    VariantInit(&found);
    client->accNavigate(direction, child(id), &found);
    client->Release();
    return child_in(found);
}

std::wstring msaa_name(HWND control) {
    IAccessible* client = msaa_client(control);
    if (client == nullptr) return L"(no object)";
    std::wstring name = text(client, &IAccessible::get_accName, CHILDID_SELF);
    client->Release();
    return name;
}

std::optional<Label> label_in(const std::vector<Label>& labels, int left, int top, double scale) {
    const auto x = static_cast<LONG>(std::lround(left * scale));
    const auto y = static_cast<LONG>(std::lround(top * scale));
    for (const Label& label : labels) {
        if (std::abs(label.rect.left - x) <= 1 && std::abs(label.rect.top - y) <= 1) return label;
    }
    return std::nullopt;
}

std::optional<Label> Form::label_at(int left, int top) const {
    return label_in(labels_of(window), left, top, scale);
}

std::wstring Form::text_at(int left, int top) const {
    const std::optional<Label> label = label_at(left, top);
    if (!label) return L"(no label)";
    return label->value.empty() ? label->name : label->value;
}

bool Form::focus_at(int left, int top) const {
    const std::optional<Label> focused = focused_label(window);
    const std::optional<Label> wanted = label_at(left, top);
    return focused && wanted && focused->id == wanted->id && wanted->focused();
}

std::string Form::focus_text() const {
    const std::optional<Label> focused = focused_label(window);
    if (!focused) return "no label";
    return "label " + narrow(focused->name) + " \"" + narrow(focused->value) + "\" at " +
           std::to_string(focused->rect.left) + ", " + std::to_string(focused->rect.top);
}

}  // namespace driver
