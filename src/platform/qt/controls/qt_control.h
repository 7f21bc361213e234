#pragma once

// What every control does the same way on Qt: a widget of Qt's (`Widget`) that is also one of
// the platform layer's controls (`Control`), placed and named through the widget.

#include <QWidget>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/qt/controls/qt_text.h"

template <class Widget, class Control>
class QtControl : public Widget, public Control {
public:
    explicit QtControl(QWidget* parent) : Widget(parent) {}

    void SetName(std::string_view name) override { this->setObjectName(to_qstring(name)); }
    void SetBounds(int left, int top, int width, int height) override {
        this->setGeometry(left, top, width, height);
    }
    TRect BoundsRect() const override {
        const QRect bounds = this->geometry();
        return {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
    }
    void SetAccessibleName(std::string_view name) override {
        this->setAccessibleName(to_qstring(name));
    }
};

// The widget behind a control of this platform's.
inline QWidget* widget_of(TControl* control) {
    return dynamic_cast<QWidget*>(control);
}
inline const QWidget* widget_of(const TControl* control) {
    return dynamic_cast<const QWidget*>(control);
}
