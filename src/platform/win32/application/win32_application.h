#pragma once

// The application on Windows: the message loop, with the form's dialog keys, the error box and
// the title from the executable's name.

#include <memory>

#include "platform/core/t_application.h"

class Win32Application : public ApplicationPlatform {
public:
    std::string title() const override;
    int run(TForm* main_form, ShowState state) override;
    void show_error(const std::string& title, const std::string& text, TForm* main_form) override;
};
