#include "platform/qt/application/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "platform/core/process.h"

namespace {

// Standard input, output and error on /dev/null where the program was started without them
// (`korvane >&- 2>&-`). Before anything opens a file: a descriptor opened while 0, 1 or 2 is
// free takes that number, and every later warning or read on the standard streams would go to
// it (a pipe, the display connection).
void open_standard_streams() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor: this one, as the ones below it are open.
        const int opened = ::open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
        if (opened > stream) {
            ::dup2(opened, stream);
            ::close(opened);
        }
    }
}

int quit_pipe[2] = {-1, -1};

// The event loop ends the program on a quit request; should the loop be stuck, the alarm ends
// it anyway, as cleanly as it can. This is no work-around of one Qt's fault but the promise
// that a quit request ends the program, on every Qt: a loop stuck in a client's query (once
// seen in Qt 6.4's accessibility bridge) may come from any library that runs in it.
constexpr unsigned quit_grace_seconds = 2;

void on_quit_alarm(int /*signal*/) {
    _exit(0);
}

void on_quit_signal(int /*signal*/) {
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(quit_pipe[1], &byte, 1);
    alarm(quit_grace_seconds);
}

// So that a terminate request always ends the program cleanly, from its first moment on: a
// signal that comes before the event loop waits in the pipe.
void end_on_quit_signals() {
    if (quit_pipe[0] >= 0 || ::pipe2(quit_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
    action.sa_handler = on_quit_alarm;
    sigaction(SIGALRM, &action, nullptr);
}

// A warning written to a log nobody reads (a closed pipe) must not end the program.
void ignore_broken_pipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

// The program's few threads (the font configuration read at start-up, Qt's X event reader and
// D-Bus connection) allocate little: an arena each would cost a tenth of a megabyte apiece.
void keep_one_malloc_arena() {
    mallopt(M_ARENA_MAX, 1);
}

// Should the user choose Qt's GTK 3 theme, GTK starts inside the program: its own accessibility
// bridge would show screen readers a second, empty "korvane", and its OpenGL probe would load
// llvmpipe (some 50 MB). Both are turned off unless the user chose otherwise. Set while this is
// the only thread, and kept: the environment is never changed once another thread may read it.
void keep_gtk_bridges_off() {
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GDK_GL", "disable", 0);
}

}  // namespace

void prepare_process() {
    open_standard_streams();
    end_on_quit_signals();
    ignore_broken_pipes();
    keep_one_malloc_arena();
    keep_gtk_bridges_off();
}

int quit_signal_pipe() {
    return quit_pipe[0];
}
