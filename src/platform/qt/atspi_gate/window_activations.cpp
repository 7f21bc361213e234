/*
 * Sorts a signal into one of two kinds of activation report, and holds back repeats by remembering
 * the last value for each path and kind.
 */
#include "platform/qt/atspi_gate/window_activations.h"

std::optional<WindowActivation> activation_reported(std::string_view interface,
                                                    std::string_view member, std::string_view state,
                                                    std::int32_t value) {
    if (interface == "org.a11y.atspi.Event.Window") {
        if (member == "Activate") return WindowActivation{WindowActivation::window_event, true};
        if (member == "Deactivate") return WindowActivation{WindowActivation::window_event, false};
        return std::nullopt;
    }
    if (interface == "org.a11y.atspi.Event.Object" && member == "StateChanged" &&
        state == "active") {
        return WindowActivation{WindowActivation::active_state, value != 0};
    }
    return std::nullopt;
}

bool WindowActivations::goes_out(std::string_view path, WindowActivation reported,
                                 bool popup_open) {
    // Inserts only where the pair has no entry yet: `first` marks a first report, which goes out
    // even with a popup open.
    const auto [last, first] =
        last_.try_emplace({std::string(path), reported.kind}, reported.active);
    // Active twice with a popup open: the second gives false; with the popup closed it gives true.
    if (!first && last->second == reported.active && popup_open) return false;
    last->second = reported.active;
    return true;
}
