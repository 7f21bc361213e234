// Loaded into the program under test with LD_PRELOAD: each change of the environment (setenv,
// unsetenv, putenv, clearenv) is written to the file KORVANE_ENVIRONMENT_LOG names, one line
// each, with the number of threads the process had at that moment:
//   setenv NO_AT_BRIDGE threads=1
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int log_file = -1;

[[gnu::constructor]] void open_log() {
    if (const char* path = std::getenv("KORVANE_ENVIRONMENT_LOG"))
        log_file = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

// The "Threads:" line of /proc/self/status; -1 if it cannot be read.
int thread_count() {
    const int status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0) return -1;
    char text[4096];
    const ssize_t length = ::read(status, text, sizeof text - 1);
    ::close(status);
    if (length <= 0) return -1;
    text[length] = '\0';
    const char* line = std::strstr(text, "\nThreads:");
    return line != nullptr ? std::atoi(line + std::strlen("\nThreads:")) : -1;
}

void record(const char* call, const char* name) {
    if (log_file < 0) return;
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "%s %.*s threads=%d\n", call,
                      static_cast<int>(std::strcspn(name, "=")), name, thread_count());
    if (length <= 0) return;
    const auto size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    [[maybe_unused]] const auto written = ::write(log_file, line, size);
}

template <class Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's declarations name their parameters with reserved names.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

int setenv(const char* name, const char* value, int overwrite) {
    record("setenv", name);
    static auto* const real = next<int(const char*, const char*, int)>("setenv");
    return real(name, value, overwrite);
}

int unsetenv(const char* name) {
    record("unsetenv", name);
    static auto* const real = next<int(const char*)>("unsetenv");
    return real(name);
}

int putenv(char* text) {
    record("putenv", text);
    static auto* const real = next<int(char*)>("putenv");
    return real(text);
}

int clearenv() {
    record("clearenv", "");
    static auto* const real = next<int()>("clearenv");
    return real();
}

}  // extern "C"
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
