#pragma once

// The command line as a launcher or a user gives it. Qt's own options (-display, -platform,
// -style and the rest) are recognised and left to Qt; "-iconic" and "-maximized" ask for the
// start-up show state; "-h"/"--help" and "-v"/"--version" ask for an answer on the terminal.
// Options take one dash or two. Anything else, an unknown option or a stray argument, is an
// error.

#include <QString>
#include <QStringList>

enum class ShowState { normal, minimized, maximized };

struct LaunchOptions {
    enum class Request { run, help, version, error };
    Request request = Request::run;
    // -iconic wins over -maximized.
    ShowState show_state = ShowState::normal;
    // For Request::error: what is wrong, naming the argument.
    QString error;
};

// `arguments` starts with the program's name.
LaunchOptions parse_launch_options(const QStringList& arguments);
