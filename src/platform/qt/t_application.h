#pragma once

// The application object: owns the Qt application and the main window, runs the event loop and
// shows every error that escapes an event handler in a message box. There is one, reached
// through `Application`.
//
// Besides Qt's own command-line options it reads "-iconic" (start minimized, without
// activating) and "-maximized"; other arguments are ignored. SIGTERM, SIGHUP and SIGINT end the
// event loop as closing the window does, or end the program two seconds later if the loop does
// not get to it; SIGPIPE is ignored. Without a display it prints one line and exits 1.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/qt/launch_options.h"
#include "platform/qt/t_form.h"

class ErrorBox;
class QSocketNotifier;

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    TApplication(TApplication&&) = delete;
    TApplication& operator=(TApplication&&) = delete;

    void Initialize() {}

    // The first form created becomes the main window; the application owns every form.
    template <std::derived_from<TForm> Form>
    Form* CreateForm() {
        auto form = std::make_unique<Form>();
        Form* created = form.get();
        forms_.push_back(std::move(form));
        return created;
    }

    // Shows the main window in the start-up show state and runs the event loop; returns the
    // process's exit code.
    int Run();

    const QString& Title() const { return title_; }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // The default error display. Call from a catch handler: it shows the exception in flight.
    void HandleException();
    void ShowException(std::string_view message);

    ShowState show_state() const { return show_state_; }

private:
    static void catch_quit_signals();
    void watch_quit_signals();

    std::optional<QApplication> qt_;
    QString title_;
    ShowState show_state_ = ShowState::normal;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::unique_ptr<QSocketNotifier> quit_notifier_;
    // Made on the first error and kept; owned by the window it was last shown over, if any.
    QPointer<ErrorBox> error_box_;
};

extern TApplication* Application;

// Runs an event handler so that nothing it throws crosses Qt's event loop.
void call_handler(const std::function<void()>& handler) noexcept;
