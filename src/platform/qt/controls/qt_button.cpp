/*
 * Passes Qt's clicks on to OnClick and converts the caption between UTF-8 and QString.
 */
#include "platform/qt/controls/qt_button.h"

#include "platform/core/handler_boundary.h"
#include "platform/qt/controls/qt_text.h"

QtButton::QtButton(QWidget* parent) : QtControl(parent) {
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        // OnClick is tested at each click, so it can be set after construction; while unset,
        // clicks do nothing.
        if (OnClick) call_handler([this] { OnClick(this); });
    });
}

std::string QtButton::Caption() const {
    return to_std_string(text());
}

void QtButton::SetCaption(std::string_view caption) {
    setText(to_qstring(caption));
}
