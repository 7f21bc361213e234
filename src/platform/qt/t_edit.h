#pragma once

// A single-line entry field. It accepts any text (nothing is validated while typing) and, with
// AutoSelect, selects its whole text whenever it gains the focus from the keyboard or the
// program; a mouse click places the caret instead. Its selection is hidden while it is not
// focused (HideSelection): kept, but not drawn.

#include <QLineEdit>
#include <QRect>
#include <string>
#include <string_view>

class QAccessibleInterface;

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(std::string_view text);

    // Always on in this program.
    bool AutoSelect() const { return true; }

    // The height the font gives the field: its line height plus the border and margins.
    int font_height() const;

    // Where the character at `offset` is drawn, in the field's coordinates.
    QRect character_rect(int offset) const;

    // Accessibility factory: Qt's line-edit accessible, with boundary queries that terminate.
    static QAccessibleInterface* accessible_interface(const QString& class_name, QObject* object);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show_selection(bool shown);
};
