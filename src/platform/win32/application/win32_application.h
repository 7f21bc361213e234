#pragma once

// The application on Windows: the message loop, with the form's dialog keys, the error box and
// the title from the executable's name.

#include <windows.h>

#include <functional>
#include <memory>

#include "platform/core/t_application.h"

class Win32Application : public ApplicationPlatform {
public:
    std::string title() const override;
    int run(TForm* main_form, ShowState state) override;
    void show_error(const std::string& title, const std::string& text, TForm* main_form) override;
};

// Takes messages from `next` (GetMessageW's contract) to `dispatch` until WM_QUIT: its exit
// code, or 1 when the system could not deliver a message (-1), which leaves the last message's
// parameters as they were.
int run_message_loop(const std::function<BOOL(MSG&)>& next,
                     const std::function<void(MSG&)>& dispatch);

// What the box says when the window could not be made: the system's reason where it gave one.
std::wstring window_failure_text(DWORD error);
