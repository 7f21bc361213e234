#pragma once

// A push button whose OnClick runs behind the application's handler boundary: whatever it
// throws is shown by the application's error display and never reaches Qt's event loop.
// Neither default nor cancel button: Enter in another control does not press it, but Enter or
// Space while it has the focus does, and it is drawn as the default button while focused.

#include <QPushButton>
#include <functional>
#include <string_view>

class QObject;

using TNotifyEvent = std::function<void(QObject* sender)>;

class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    void SetCaption(std::string_view caption);

    TNotifyEvent OnClick;
};
