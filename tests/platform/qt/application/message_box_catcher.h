#pragma once

// Runs an action that may open a modal message box, records what the box shows and presses
// its OK button, so the action can return.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <optional>

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat format;
    Qt::WindowModality modality;
    QList<QAbstractButton*>::size_type buttons;
    bool has_ok;
};

// `inspect`, if given, sees the box while it is open.
inline std::optional<ShownBox> catch_message_box(
    const std::function<void()>& action, int* box_count = nullptr,
    const std::function<void(QMessageBox&)>& inspect = {}) {
    std::optional<ShownBox> shown;
    int count = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        ++count;
        shown = ShownBox{box->windowTitle(),
                         box->text(),
                         box->icon(),
                         box->textFormat(),
                         box->windowModality(),
                         box->buttons().size(),
                         box->button(QMessageBox::Ok) != nullptr};
        if (inspect) inspect(*box);
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    if (box_count != nullptr) *box_count = count;
    return shown;
}
