#pragma once

// What every control of the form has on Windows, with a window of its own or drawn by the form:
// its place and its names. The place is kept in pixels designed at 96 dpi and shown multiplied
// by the form's scale, so that a move to a screen of another density rescales it without drift.

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/t_controls.h"
#include "platform/win32/controls/wide_text.h"

class FormWindow;

class FormItem {
public:
    explicit FormItem(FormWindow& form) : form_(form) {}
    virtual ~FormItem() = default;
    FormItem(const FormItem&) = delete;
    FormItem& operator=(const FormItem&) = delete;
    FormItem(FormItem&&) = delete;
    FormItem& operator=(FormItem&&) = delete;

    FormWindow& form() const { return form_; }
    // In pixels on the scrolled client area, at the form's present scale.
    TRect bounds() const;
    void set_bounds(TRect bounds);
    // Shows the place again after the form's scale or scroll position changed.
    virtual void reposition() = 0;
    // The form's fonts changed: take the right one, and the size it gives.
    virtual void fonts_changed() = 0;

    // The control's name in the window's description.
    const std::string& name() const { return name_; }
    void set_name(std::string_view name) { name_ = name; }
    // What assistive technology calls the control where its text does not say it.
    const std::wstring& accessible_name() const { return accessible_name_; }
    void set_accessible_name(std::wstring name) { accessible_name_ = std::move(name); }

protected:
    // The place changed from `before` (at the present scale).
    virtual void moved(TRect before) = 0;

private:
    FormWindow& form_;
    double left_ = 0;
    double top_ = 0;
    double right_ = 0;
    double bottom_ = 0;
    std::string name_;
    std::wstring accessible_name_;
};

// An item that is also one of the platform layer's controls (`Control`), named, placed and
// described through `Item`.
template <class Control, class Item>
class ItemOf : public Control, public Item {
public:
    using Item::Item;

    void SetName(std::string_view name) override { this->set_name(name); }
    void SetBounds(int left, int top, int width, int height) override {
        this->set_bounds({left, top, width, height});
    }
    TRect BoundsRect() const override { return this->bounds(); }
    void SetAccessibleName(std::string_view name) override {
        this->set_accessible_name(widen(name));
    }
};
