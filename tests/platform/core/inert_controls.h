#pragma once

// Controls that only hold what a table or the keyboard asks of them: a caption, its width and
// the box's, and whether they are selected.

#include <string>
#include <string_view>

#include "platform/core/t_controls.h"

struct InertLabel final : TLabel {
    std::string caption = "Half-elf:";
    bool selected = false;
    int text_width = 0;
    int box_width = 0;

    void SetName(std::string_view /*name*/) override {}
    void SetBounds(int /*left*/, int /*top*/, int /*width*/, int /*height*/) override {}
    TRect BoundsRect() const override { return {0, 0, box_width, 13}; }
    void SetAccessibleName(std::string_view /*name*/) override {}
    std::string Caption() const override { return caption; }
    void SetCaption(std::string_view now) override { caption = now; }
    std::optional<TColor> Color() const override { return {}; }
    void SetColor(TColor /*color*/) override {}
    void SetAlignment(TAlignment /*alignment*/) override {}
    void SetAutoSize(bool /*auto_size*/) override {}
    void SetBold(bool /*bold*/) override {}
    int TextWidth() const override { return text_width; }
    void SetSelected(bool now) override { selected = now; }
    bool Selected() const override { return selected; }
    std::string AccessibleDescription() const override { return {}; }
    void SetAccessibleDescription(std::string_view /*description*/) override {}
};

struct InertEdit final : TEdit {
    void SetName(std::string_view /*name*/) override {}
    void SetBounds(int /*left*/, int /*top*/, int /*width*/, int /*height*/) override {}
    TRect BoundsRect() const override { return {}; }
    void SetAccessibleName(std::string_view /*name*/) override {}
    std::string Text() const override { return {}; }
    void SetText(std::string_view /*text*/) override {}
};
