#pragma once

// The controls on the page's own elements: a label is a block of text, an entry an <input>, a
// button a <button>. Each text lives only in its element. Places are CSS pixels, which are the
// designed 96-dpi pixels: the browser's zoom and a phone's viewport scale the page as a whole.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/web/controls/dom.h"

// What the form knows of each of its controls.
class WebControl {
public:
    explicit WebControl(DomKind kind) : element_(kind) {}
    virtual ~WebControl() = default;
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;
    WebControl(WebControl&&) = delete;
    WebControl& operator=(WebControl&&) = delete;

    const DomElement& element() const { return element_; }
    virtual TControl& control() = 0;

protected:
    void place(TRect bounds) {
        bounds_ = bounds;
        element_.place(bounds.left, bounds.top, bounds.width, bounds.height);
    }
    TRect bounds_;

private:
    DomElement element_;
};

class WebLabel final : public TLabel, public WebControl {
public:
    WebLabel() : WebControl(DomKind::label) {}
    TControl& control() override { return *this; }

    void SetName(std::string_view name) override { element().set_name(name); }
    void SetBounds(int left, int top, int width, int height) override;
    TRect BoundsRect() const override;
    void SetAccessibleName(std::string_view name) override;

    std::string Caption() const override { return element().text(); }
    void SetCaption(std::string_view caption) override;
    std::optional<TColor> Color() const override { return color_; }
    void SetColor(TColor color) override;
    void SetAlignment(TAlignment alignment) override;
    void SetAutoSize(bool auto_size) override;
    void SetBold(bool bold) override;
    int TextWidth() const override { return element().text_width(); }

    void SetSelected(bool selected) override;
    bool Selected() const override { return selected_; }
    std::string AccessibleDescription() const override { return description_; }
    void SetAccessibleDescription(std::string_view description) override;

    // Told when the label becomes selected.
    std::function<void()> on_selected;
    // The mouse has come to the label: a caption its box cuts shows whole in its tooltip.
    // Measured only then, as laying the page out after each caption of a SUM would cost more
    // than the SUM.
    void pointed_at();

private:
    std::optional<TColor> color_;
    bool auto_size_ = false;
    bool selected_ = false;
    std::string description_;
};

class WebEdit final : public TEdit, public WebControl {
public:
    WebEdit() : WebControl(DomKind::edit) {}
    TControl& control() override { return *this; }

    void SetName(std::string_view name) override { element().set_name(name); }
    void SetBounds(int left, int top, int width, int height) override {
        place({left, top, width, height});
    }
    TRect BoundsRect() const override { return bounds_; }
    void SetAccessibleName(std::string_view name) override {
        element().set_attribute("aria-label", name);
    }

    std::string Text() const override { return element().text(); }
    void SetText(std::string_view text) override { element().set_text(text); }
};

class WebButton final : public TButton, public WebControl {
public:
    WebButton() : WebControl(DomKind::button) {}
    TControl& control() override { return *this; }

    void SetName(std::string_view name) override { element().set_name(name); }
    void SetBounds(int left, int top, int width, int height) override {
        place({left, top, width, height});
    }
    TRect BoundsRect() const override { return bounds_; }
    void SetAccessibleName(std::string_view name) override;

    std::string Caption() const override { return element().text(); }
    void SetCaption(std::string_view caption) override { element().set_text(caption); }
};

// The control behind one of the form's controls.
WebControl* web_control(TControl* control);
