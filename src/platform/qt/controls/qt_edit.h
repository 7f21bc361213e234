#pragma once

// TEdit on a QLineEdit. It accepts any text (nothing is validated while typing) and, with
// AutoSelect, selects its whole text whenever it gains the focus from the keyboard or the
// program; a mouse click places the caret instead. Its selection is hidden while it is not
// focused (HideSelection): kept, but not drawn. Its context menu is Qt's edit menu; opened from
// the keyboard, it starts with its first item that can be chosen highlighted.

#include <QFont>
#include <QLineEdit>
#include <QRect>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/qt/controls/qt_control.h"

class QtEdit : public QtControl<QLineEdit, TEdit> {
public:
    explicit QtEdit(QWidget* parent);

    std::string Text() const override;
    void SetText(std::string_view text) override;

    // The height the font gives the field: its line height plus the border and margins.
    int font_height() const;

    // Where the `units` UTF-16 units at `offset` (one character) are drawn, in the field's
    // coordinates. Cheap for one text after the first call: a client asks for each character of
    // a long text in turn.
    QRect character_rect(int offset, int units = 1) const;

    // While it takes the focus, and selects its text for it: the selection and the caret it
    // sets then are part of the focus, not moves of their own.
    bool taking_focus() const { return taking_focus_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void show_selection(bool shown);

    // Left edges of every UTF-16 offset of `text`, measured from the text's start, and where
    // the text starts in the field, for the text, caret, width and font they were made for.
    struct CharacterEdges {
        QString text;
        int cursor = -1;
        int width = -1;
        QFont font;
        std::vector<int> left;
        QRect caret;
        int origin = 0;
    };
    mutable CharacterEdges edges_;
    bool taking_focus_ = false;
};
