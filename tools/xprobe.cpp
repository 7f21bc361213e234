// A small X client for the end-to-end test and the start-up benchmark.
//   xprobe close WINDOW          asks WINDOW to close, as a window manager's close button does
//   xprobe launch PROGRAM [ARG]  starts PROGRAM, waits for it to map a top-level window and
//                                prints "<ms from launch to map> <peak resident KiB>", the peak
//                                read once the window has settled; then ends it with SIGTERM

#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

// xcb hands out replies and events allocated with malloc.
template <class T>
using XcbPtr =
    std::unique_ptr<T,
                    decltype([](T* p) { std::free(p); })>;  // NOLINT(cppcoreguidelines-no-malloc)

xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    const XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int close_window(xcb_connection_t* connection, xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // A round trip before disconnecting: a server that sees the connection close may drop
    // requests it has not read yet.
    const XcbPtr<xcb_get_input_focus_reply_t> synced(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return synced != nullptr ? 0 : 1;
}

long peak_resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int launch(xcb_connection_t* connection, xcb_screen_t* screen, char** command) {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    double map_ms = -1;
    for (XcbPtr<xcb_generic_event_t> event(xcb_wait_for_event(connection)); event != nullptr;
         event.reset(xcb_wait_for_event(connection))) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            map_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            break;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const long peak = peak_resident_kib(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("%.2f %ld\n", map_ms, peak);
    return map_ms < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 2 ? argv[1] : "";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    int result = 2;
    if (command == "close") {
        result =
            close_window(connection, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "launch") {
        result = launch(connection, screen, argv + 2);
    } else {
        std::fprintf(stderr, "usage: xprobe close WINDOW | xprobe launch PROGRAM [ARGS]\n");
    }
    xcb_disconnect(connection);
    return result;
}
