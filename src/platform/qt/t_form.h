#pragma once

// A top-level window whose controls sit at fixed places on a client area that scrolls as a
// whole when the window is smaller than the controls' extent (AutoScroll). Controls are placed
// in pixels designed at 96 dpi for a window font whose line height is 13; Loaded() rescales
// them once for the real font (Scaled), chains the tab order and fixes the scroll range.
// Ctrl+Q closes it, as desktop programs do.

#include <QAccessible>
#include <QScrollArea>
#include <string_view>
#include <vector>

#include "platform/qt/accessible_grid.h"

class Announcer;
class QAccessibleInterface;

class TForm : public QScrollArea {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    TForm(TForm&&) = delete;
    TForm& operator=(TForm&&) = delete;

    // The parent of every control.
    QWidget* client() const { return client_; }

    void SetCaption(std::string_view caption);
    // Outer frame, as the window manager draws it: left, top, width, height.
    void SetBounds(int left, int top, int width, int height);
    void SetTabOrder(QWidget* control, int tab_order);

    // Called once every control is in place.
    void Loaded();

    // Tells a screen reader `message` where the user is, without moving the focus.
    void Announce(std::string_view message);

    // The controls that assistive technology sees as one table.
    void SetAccessibleGrid(AccessibleGrid grid);
    const AccessibleGrid& accessible_grid() const { return grid_; }
    // The table, made when first asked for; null without a grid.
    QAccessibleInterface* grid_accessible() const;

    // Accessibility factory: the window is a frame named by its caption, holding the client
    // area and the scroll bars that show; the client area lists its controls, the table in
    // place of the grid's, in screen order.
    static QAccessibleInterface* accessible_interface(const QString& class_name, QObject* object);

    static constexpr int designed_dpi = 96;
    static constexpr int designed_font_pixels = 11;
    static constexpr int designed_text_height = 13;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scale_controls(int measured_height, double dpi);
    void fit_frame();
    void keep_on_screen();

    QWidget* client_;
    Announcer* announcer_ = nullptr;  // made on the first announcement
    AccessibleGrid grid_;
    mutable QAccessible::Id grid_accessible_ = 0;
    QSize frame_size_;
    std::vector<std::pair<int, QWidget*>> tab_order_;
    bool activated_ = false;
    bool frame_fitted_ = false;
};
