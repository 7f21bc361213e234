#pragma once

// TButton on a QPushButton. OnClick runs behind the handler boundary: whatever it throws is
// shown by the application's error display and never reaches Qt's event loop. Neither default
// nor cancel button: Enter in another control does not press it, but Enter or Space while it
// has the focus does, and it is drawn as the default button while focused.

#include <QPushButton>
#include <string>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/qt/controls/qt_control.h"

class QtButton : public QtControl<QPushButton, TButton> {
public:
    explicit QtButton(QWidget* parent);

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
};
