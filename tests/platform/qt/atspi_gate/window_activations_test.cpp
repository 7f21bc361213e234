// The bridge's reports of a window's activation: which signals are such reports, and that a
// repeat stays in while a popup menu has the keyboard, for each window and each kind apart.

#include "platform/qt/atspi_gate/window_activations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* window_events = "org.a11y.atspi.Event.Window";
constexpr const char* object_events = "org.a11y.atspi.Event.Object";

TEST(WindowActivations, KnowsTheSignalsThatReportAnActivation) {
    struct Case {
        const char* interface = nullptr;
        const char* member = nullptr;
        const char* state = "";
        int value = 0;
        std::optional<WindowActivation> reported;
    };
    const Case cases[] = {
        {window_events, "Activate", "", 0, WindowActivation{WindowActivation::window_event, true}},
        {window_events, "Deactivate", "", 0,
         WindowActivation{WindowActivation::window_event, false}},
        {window_events, "Create", "", 0, std::nullopt},
        {object_events, "StateChanged", "active", 1,
         WindowActivation{WindowActivation::active_state, true}},
        {object_events, "StateChanged", "active", 0,
         WindowActivation{WindowActivation::active_state, false}},
        {object_events, "StateChanged", "focused", 1, std::nullopt},
        {object_events, "PropertyChange", "active", 1, std::nullopt},
        {"org.a11y.atspi.Event.Focus", "Focus", "", 0, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto reported =
            activation_reported(test.interface, test.member, test.state, test.value);
        ASSERT_EQ(reported.has_value(), test.reported.has_value()) << test.member << test.state;
        if (reported) {
            EXPECT_EQ(reported->kind, test.reported->kind) << test.member;
            EXPECT_EQ(reported->active, test.reported->active) << test.member;
        }
    }
}

// As Qt 6.4 to 6.8 report a window that opens, opens a popup menu, then loses the keyboard to
// another window and gets it back.
TEST(WindowActivations, ARepeatStaysInWhileAPopupMenuHasTheKeyboard) {
    const WindowActivation activate{WindowActivation::window_event, true};
    const WindowActivation deactivate{WindowActivation::window_event, false};
    const WindowActivation active{WindowActivation::active_state, true};
    const WindowActivation inactive{WindowActivation::active_state, false};
    WindowActivations activations;
    const struct {
        const char* path = nullptr;
        WindowActivation reported;
        bool popup_open = false;
        bool goes_out = false;
    } reports[] = {
        // The window opens: every report goes out.
        {"/frame", deactivate, false, true},  // deactivated
        {"/frame", inactive, false, true},    // its state
        {"/frame", activate, false, true},    // activated
        {"/frame", active, false, true},      // its state
        // Its popup menu takes the keyboard: a repeat, which stays in.
        {"/frame", activate, true, false},  // on opening
        {"/frame", active, true, false},    // its state
        // The menu gives the keyboard back: the repeat goes out.
        {"/frame", activate, false, true},  // on closing
        // Another window, and a change while a menu is open, go out.
        {"/box", activate, true, true},       // the first of the box
        {"/frame", deactivate, true, true},   // a change
        {"/frame", activate, true, true},     // a change back
        {"/frame", activate, true, false},    // a repeat
        {"/frame", deactivate, false, true},  // deactivated
        {"/frame", deactivate, false, true},  // a repeat without a menu
    };
    std::vector<bool> went_out;
    std::vector<bool> expected;
    for (const auto& report : reports) {
        went_out.push_back(activations.goes_out(report.path, report.reported, report.popup_open));
        expected.push_back(report.goes_out);
    }
    EXPECT_EQ(went_out, expected);
}

}  // namespace
