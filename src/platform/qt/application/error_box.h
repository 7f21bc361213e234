#pragma once

// The application's error box: a modal message box with the stop icon and one OK button,
// centred on its owner. One box serves every error, so showing many of them costs no more
// memory than showing one.
//
// The message is shown as plain text, as the platform core's error text rule displays it
// (platform/core/error_text.h): quoted text isolated, a message too large for the screen cut in
// the middle of its quoted text. The whole message then stays in the box's details and its
// accessible description.

#include <QMessageBox>
#include <QString>

class ErrorBox : public QMessageBox {
public:
    ErrorBox();

    // Shows `message` with `title` over `owner` (or unowned) and returns when it is closed.
    // Called while the box is open, it replaces the message shown and returns at once.
    void show_message(const QString& title, const QString& message, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void set_message(const QString& message);
    // Centred on the owner, inside the owner's screen.
    void place();
};
