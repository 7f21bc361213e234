#pragma once

// TEdit on a QLineEdit. It accepts any text (nothing is validated while typing) and, with
// AutoSelect, selects its whole text whenever it gains the focus from the keyboard or the
// program; a mouse click places the caret instead. Its selection is hidden while it is not
// focused (HideSelection): kept, but not drawn.

#include <QLineEdit>
#include <QRect>
#include <string>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/qt/controls/qt_control.h"

class QtEdit : public QtControl<QLineEdit, TEdit> {
public:
    explicit QtEdit(QWidget* parent);

    std::string Text() const override;
    void SetText(std::string_view text) override;

    // The height the font gives the field: its line height plus the border and margins.
    int font_height() const;

    // Where the character at `offset` is drawn, in the field's coordinates.
    QRect character_rect(int offset) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show_selection(bool shown);
};
