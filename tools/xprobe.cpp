// A small X client for the end-to-end test and the start-up benchmark.
//   xprobe close WINDOW          asks WINDOW to close, as a window manager's close button does
//   xprobe ask-close WINDOW      asks the window manager to close WINDOW (_NET_CLOSE_WINDOW), as
//                                a taskbar does; the window manager sends the close request
//   xprobe launch PROGRAM [ARG]  starts PROGRAM, waits for its first complete frame and prints
//                                "<ms to first frame> <ms to map> <peak resident KiB>", then
//                                ends it with SIGTERM
//   xprobe icons WINDOW          prints "<width>x<height> <colours>" for each picture in
//                                WINDOW's _NET_WM_ICON
//   xprobe startup PROGRAM [ARG] starts PROGRAM, prints every start-up notification message
//                                sent until a "remove:" one or 20 s, then ends it with SIGTERM

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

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

// The request a taskbar or pager sends to the root window; the window manager answers it by
// asking the window to close, as its own close button does.
int ask_window_manager_to_close(xcb_connection_t* connection, xcb_screen_t* screen,
                                xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;  // the source: a pager, that is, the user
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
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

double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// Launch to the first complete frame: the window is mapped, and its paints have ended when
// nothing more is drawn for `quiet`. Paints are followed through the DAMAGE extension on every
// top-level window the program creates.
int launch(xcb_connection_t* connection, xcb_screen_t* screen, char** command) {
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        std::fprintf(stderr, "xprobe: the X server has no DAMAGE extension\n");
        return 2;
    }
    const XcbPtr<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const uint8_t damage_notify = damage->first_event + XCB_DAMAGE_NOTIFY;

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    constexpr auto quiet = std::chrono::milliseconds(300);
    constexpr auto give_up = std::chrono::seconds(20);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    double map_ms = -1;
    double frame_ms = -1;
    auto last_paint = start;
    pollfd x_events{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() - start < give_up) {
        if (frame_ms >= 0 && std::chrono::steady_clock::now() - last_paint >= quiet) break;
        for (XcbPtr<xcb_generic_event_t> event(xcb_poll_for_event(connection)); event != nullptr;
             event.reset(xcb_poll_for_event(connection))) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
            } else if (type == XCB_MAP_NOTIFY && map_ms < 0) {
                map_ms = elapsed_ms(start);
            } else if (type == damage_notify && map_ms >= 0) {
                frame_ms = elapsed_ms(start);
                last_paint = std::chrono::steady_clock::now();
            }
        }
        if (xcb_connection_has_error(connection) != 0) break;
        poll(&x_events, 1, 10);
    }
    const long peak = peak_resident_kib(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("%.2f %.2f %ld\n", frame_ms, map_ms, peak);
    return frame_ms < 0 ? 1 : 0;
}

int print_icons(xcb_connection_t* connection, xcb_window_t window) {
    const auto cookie = xcb_get_property(connection, 0, window, atom(connection, "_NET_WM_ICON"),
                                         XCB_ATOM_CARDINAL, 0, 1 << 24);
    const XcbPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (reply == nullptr || reply->format != 32) return 1;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const std::size_t count =
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    for (std::size_t i = 0; i + 2 <= count;) {
        const std::size_t width = values[i];
        const std::size_t height = values[i + 1];
        i += 2;
        if (count - i < width * height) return 1;
        std::set<uint32_t> colours(values + i, values + i + width * height);
        std::printf("%zux%zu %zu\n", width, height, colours.size());
        i += width * height;
    }
    return 0;
}

// Start-up notification messages come to the root window in 20-byte pieces, the first of a
// message as _NET_STARTUP_INFO_BEGIN and the rest as _NET_STARTUP_INFO; a NUL ends it.
int startup_messages(xcb_connection_t* connection, xcb_screen_t* screen, char** command) {
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    std::string message;
    bool removed = false;
    pollfd x_events{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!removed && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        for (XcbPtr<xcb_generic_event_t> event(xcb_poll_for_event(connection)); event != nullptr;
             event.reset(xcb_poll_for_event(connection))) {
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
            const auto* piece = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (piece->type == begin) message.clear();
            if (piece->type != begin && piece->type != more) continue;
            for (const auto byte : piece->data.data8) {
                if (byte == 0) {
                    std::printf("%.1f %s\n", elapsed_ms(start), message.c_str());
                    removed = removed || message.rfind("remove:", 0) == 0;
                    message.clear();
                    break;
                }
                message += static_cast<char>(byte);
            }
        }
        if (xcb_connection_has_error(connection) != 0) break;
        poll(&x_events, 1, 10);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return removed ? 0 : 1;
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
    } else if (command == "ask-close") {
        result = ask_window_manager_to_close(
            connection, screen, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "launch") {
        result = launch(connection, screen, argv + 2);
    } else if (command == "icons") {
        result =
            print_icons(connection, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "startup") {
        result = startup_messages(connection, screen, argv + 2);
    } else {
        std::fprintf(stderr,
                     "usage: xprobe close WINDOW | xprobe ask-close WINDOW | xprobe icons WINDOW |"
                     " xprobe launch PROGRAM [ARGS] | xprobe startup PROGRAM [ARGS]\n");
    }
    xcb_disconnect(connection);
    return result;
}
