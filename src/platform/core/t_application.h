#pragma once

// The application object: creates and owns the forms (the first is the main window), shows
// the main window in the start-up show state and runs the event loop until it closes, and
// shows every error that escapes an event handler in a message box: the exception's message
// with a full stop added when it ends in a character after ".", the application title as
// caption, the stop icon and one OK button. There is one, reached through `Application`.
// Each platform provides its event loop and box (ApplicationPlatform).

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/show_state.h"
#include "platform/core/t_form.h"

// What a platform provides: its event loop, its error box, its title.
class ApplicationPlatform {
public:
    ApplicationPlatform() = default;
    virtual ~ApplicationPlatform() = default;
    ApplicationPlatform(const ApplicationPlatform&) = delete;
    ApplicationPlatform& operator=(const ApplicationPlatform&) = delete;
    ApplicationPlatform(ApplicationPlatform&&) = delete;
    ApplicationPlatform& operator=(ApplicationPlatform&&) = delete;
    // The title, from the executable's file name.
    virtual std::string title() const = 0;
    // Shows `main_form` (if any) in `state` and runs the event loop; the exit code.
    virtual int run(TForm* main_form, ShowState state) = 0;
    // Cancels a mouse capture, then shows the message box over the active window (the main
    // form when none is); returns when it closes.
    virtual void show_error(const std::string& title, const std::string& text,
                            TForm* main_form) = 0;
};

// Made by the platform the program is built for; the first thing the application makes.
std::unique_ptr<ApplicationPlatform> make_application_platform(int& argc, char** argv);

class TApplication;

extern TApplication* Application;

class TApplication {
public:
    // Defined here: the platform's part is then linked wherever an application is made.
    TApplication(int& argc, char** argv, ShowState show_state = ShowState::normal)
        : platform_(make_application_platform(argc, argv)),
          title_(platform_->title()),
          show_state_(show_state) {
        Application = this;
    }
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    TApplication(TApplication&&) = delete;
    TApplication& operator=(TApplication&&) = delete;

    // Nothing to prepare: kept as the program's start-up sequence names it.
    void Initialize() {}

    template <std::derived_from<TForm> Form>
    Form* CreateForm() {
        auto form = std::make_unique<Form>();
        Form* created = form.get();
        forms_.push_back(std::move(form));
        return created;
    }

    int Run();

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // The default error display. Call from a catch handler: it shows the exception in flight;
    // an EAbort is dropped silently.
    void HandleException();
    void ShowException(std::string_view message);

private:
    std::unique_ptr<ApplicationPlatform> platform_;
    std::string title_;
    ShowState show_state_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

// The text the error display shows for an exception's message.
std::string error_display_text(std::string_view message);
