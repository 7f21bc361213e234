#pragma once

// The process as the program on Linux sets it up first (prepare_process(), in
// platform/core/process.h), each step named below in process.cpp, and what the application
// needs of it later.

// The read end of the pipe to which a quit signal (SIGTERM, SIGHUP, SIGINT) writes a byte, for
// the event loop to watch; -1 before prepare_process().
int quit_signal_pipe();
