#pragma once

// A static text: one line, top-aligned, opaque (fills its box with its colour), always plain
// text. A label given a colour of its own draws its text in black whatever the colour scheme;
// one without follows the scheme. A fixed-size label too narrow for its caption shows the whole
// caption in its tooltip. With AutoSize on, its box follows the extent of its text in its own font,
// left edge fixed; otherwise its box is fixed.

#include <QLabel>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/colors.h"

class QAccessibleInterface;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    void SetColor(TColor color);
    // The colour of its own, if it has one (otherwise it takes its parent's).
    std::optional<TColor> Color() const { return color_; }

    // Selected: the one label of a group that stands out (the cheapest total), as assistive
    // technology sees it. Selecting announces the selection again, even when it is unchanged.
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }
    bool Selectable() const { return selectable_; }

    void SetAlignment(TAlignment alignment);
    void SetAutoSize(bool auto_size);

    // Accessibility factory: a label's name is its accessible name, its value its caption.
    static QAccessibleInterface* accessible_interface(const QString& class_name, QObject* object);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void adjust_bounds();

    std::optional<TColor> color_;  // nullopt: the parent's colour (ParentColor)
    bool auto_size_ = false;
    bool selected_ = false;
    bool selectable_ = false;  // once it has been selected or not
};
