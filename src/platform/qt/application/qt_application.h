#pragma once

// The application on Qt: the Qt application object, the event loop, the error box, quit
// signals, the icon and the title (ApplicationPlatform).
//
// SIGTERM, SIGHUP and SIGINT end the event loop as closing the window does, or end the program
// two seconds later if the loop does not get to it; SIGPIPE is ignored. Without a display it
// prints one line and exits 1.
//
// It never changes the environment once another thread runs: glibc's setenv and unsetenv are not
// safe against a getenv in another thread, and Qt's threads (its X event reader, its D-Bus
// connection) start while QApplication is being made.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/t_application.h"

class ErrorBox;

// Qt 6.4 to 6.8: whether the running Qt aborts, dumping core, when it cannot open its display.
bool qt_aborts_without_display();
// What to add to "cannot open a display" given DISPLAY's and WAYLAND_DISPLAY's values (null
// when unset): where neither names a display, which to set; otherwise nothing.
const char* display_hint(const char* x11_display, const char* wayland_display);
class QSocketNotifier;

class QtApplication : public ApplicationPlatform {
public:
    QtApplication(int& argc, char** argv);
    ~QtApplication() override;
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;
    QtApplication(QtApplication&&) = delete;
    QtApplication& operator=(QtApplication&&) = delete;

    std::string title() const override;
    int run(TForm* main_form, ShowState state) override;
    void show_error(const std::string& title, const std::string& text, TForm* main_form) override;

private:
    void open_display(int& argc, char** argv);
    void describe_to_desktop();
    void watch_quit_signals();

    // The command line Qt is given, which it keeps and may shorten while it lives.
    int qt_argc_ = 0;
    std::vector<char*> qt_argv_;
    std::optional<QApplication> qt_;
    std::unique_ptr<QSocketNotifier> quit_notifier_;
    // Made on the first error and kept; owned by the window it was last shown over, if any.
    QPointer<ErrorBox> error_box_;
};
