#pragma once

// TLabel on a QLabel: one line, top-aligned, opaque (fills its box with its colour), always
// plain text. A label given a colour of its own draws its text in black whatever the colour
// scheme; one without follows the scheme. A fixed-size label too narrow for its caption shows
// the whole caption in its tooltip. With AutoSize on, its box follows the extent of its text
// in its own font, left edge fixed; otherwise its box is fixed. A label with the focus (a cell
// of the form's table) is framed in its text colour, two pixels wide, and the form shows its
// cut caption whole just below it (show_focus_tooltip).

#include <QLabel>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/qt/controls/qt_control.h"

class QtLabel : public QtControl<QLabel, TLabel> {
public:
    explicit QtLabel(QWidget* parent);

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
    // The colour of its own, if it has one (otherwise it takes its parent's).
    std::optional<TColor> Color() const override { return color_; }
    void SetColor(TColor color) override;
    void SetAlignment(TAlignment alignment) override;
    void SetAutoSize(bool auto_size) override;
    void SetBold(bool bold) override;
    int TextWidth() const override;

    void SetSelected(bool selected) override;
    bool Selected() const override { return selected_; }
    // Whether it belongs to a group with a selection (it has been selected or not).
    bool Selectable() const { return selectable_; }
    std::string AccessibleDescription() const override;
    void SetAccessibleDescription(std::string_view description) override;

    // Shows `text` in the tooltip just below the label, left edges aligned, for as long as the
    // label keeps the focus (the form hides it when the focus moves).
    void show_focus_tooltip(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void adjust_bounds();
    // `text` in the tooltip, with Qt's offset from `at` (global), never read as markup.
    void show_tooltip(QPoint at, const QString& text, int shown_for);

    std::optional<TColor> color_;  // nullopt: the parent's colour (ParentColor)
    bool auto_size_ = false;
    bool selected_ = false;
    bool selectable_ = false;
};
