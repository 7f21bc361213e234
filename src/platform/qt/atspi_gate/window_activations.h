#pragma once

// Which of the bridge's reports of a window's activation go out (atspi_gate.cpp). Qt 6.4 to 6.8:
// the bridge reports a window activated each time a popup menu of it takes the keyboard and
// again when the menu gives it back, with no deactivation between (the fault
// window_activated_again, atspi_bridge_faults.h). Orca 43 then says the window between the
// menu's first items ("Copy. Korvane Calculator frame. Copy Table."), as if the menu had closed.
// While a popup menu has the keyboard, a report that repeats the last one of its window stays
// in. The one as the menu gives the keyboard back goes out: it is what tells Orca 43 the menu is
// gone (without it, Orca 43 says nothing of the next menu to open). Plain data.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct WindowActivation {
    // Event.Window's Activate or Deactivate, or Event.Object's StateChanged of "active": the
    // bridge sends both for each change, each is news or not on its own.
    enum Kind { window_event, active_state } kind = window_event;
    bool active = false;
};

// The activation a signal of the bridge reports: `interface` and `member`, and for a state
// change its first two arguments (the state's name and its value); none for any other signal.
std::optional<WindowActivation> activation_reported(std::string_view interface,
                                                    std::string_view member,
                                                    std::string_view state = {},
                                                    std::int32_t value = 0);

class WindowActivations {
public:
    // Whether `reported` of the window at `path` goes out, a popup menu having the keyboard
    // or not: it does unless it repeats the last report of its kind for that window while a
    // popup menu has the keyboard.
    bool goes_out(std::string_view path, WindowActivation reported, bool popup_open);

private:
    std::map<std::pair<std::string, WindowActivation::Kind>, bool> last_;
};
