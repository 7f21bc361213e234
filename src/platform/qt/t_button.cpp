/*
 * Passes each click to OnClick through call_handler; OnClick is looked up at the click, so it may
 * be set after construction.
 */
#include "platform/qt/t_button.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/t_application.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) call_handler([this] { OnClick(this); });
    });
}

void TButton::SetCaption(std::string_view caption) {
    setText(to_qstring(caption));
}
