#pragma once

// The faults of Qt's AT-SPI bridge that the gate (atspi_gate.cpp, its rules in bridge_rules.h)
// keeps out, with the Qt versions that have them, as measured on a plain Qt program without the
// gate (tests/e2e/bare_bridge.cpp, driven by tests/e2e/hostile_client.py). The gate switches a rule
// on where its fault is; the test checks, on the running Qt, that the plain program fails on
// exactly the faults listed here for that version, so that a Qt that fixes one says so.
//
// Header only, Qt Core alone: the plain test program prints this table without the gate.

#include <QtGlobal>
#include <array>
#include <string_view>

enum class BridgeFault {
    // Qt 6.4 to 6.8: a call with fewer arguments than the bridge reads crashes it
    // (Action.DoAction or Text.GetText without arguments).
    unchecked_arguments,
    // Qt 6.8: Text.ScrollSubstringTo, new in the bridge, reads its three arguments unchecked
    // (6.4 has no such method and answers an error).
    scroll_substring_unchecked,
    // Qt 6.4 to 6.8: Properties.GetAll crashes (the bridge reads a property name it lacks).
    properties_get_all,
    // Qt 6.4 to 6.8: Value.SetCurrentValue, which the bridge declares as a method, crashes when
    // called as one: the bridge reads the arguments of the property write.
    value_method,
    // Qt 6.4 to 6.8: Properties.Get and Set run the bridge's method Get<name> or Set<name> with
    // the property call's arguments: Set(EditableText, TextContents) replaces the text with the
    // interface's name, Get(Text, RangeExtents) reads arguments that are not there.
    property_methods,
    // Qt 6.4 to 6.8: Text.GetRangeExtents measures every offset of the range: 0 to INT_MAX
    // never ends.
    range_extents,
    // Qt 6.4 to 6.8: Text.GetBoundedRanges is never answered (its reply type is not registered).
    bounded_ranges,
    // Qt 6.4 (fixed in 6.8): Text.GetCharacterAtOffset answers the first UTF-8 byte of the
    // character, as a signed number.
    character_bytes,
    // Qt 6.4 to 6.8: EditableText.InsertText takes its length for UTF-16 units (AT-SPI means
    // bytes, -1 for the whole text): too short a length inserts nothing, a longer one pads the
    // text with what follows it in memory.
    insert_length,
    // Qt 6.4 to 6.8: Accessible.GetInterfaces, which libatspi asks for an object's interfaces,
    // is answered but not declared; the gate lets it through all the same.
    undeclared_get_interfaces,
    // Qt 6.4 to 6.8: Properties.Set of an Application property (Id) is taken, the value stored
    // as a number whatever its type, and never answered: the caller waits out its timeout.
    application_set_unanswered,
    // Qt 6.4 to 6.8: a popup menu that takes the keyboard, and gives it back, makes the bridge
    // report its window activated again, with no deactivation between (window_activations.h).
    window_activated_again,
};

struct BridgeFaultVersions {
    BridgeFault fault;
    std::string_view name;
    int first;  // the first version known to have it
    int fixed;  // the first version known to be without it; 0 while every one measured has it
};

inline constexpr std::array bridge_faults{
    BridgeFaultVersions{BridgeFault::unchecked_arguments, "unchecked_arguments",
                        QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::scroll_substring_unchecked, "scroll_substring_unchecked",
                        QT_VERSION_CHECK(6, 8, 0), 0},
    BridgeFaultVersions{BridgeFault::properties_get_all, "properties_get_all",
                        QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::value_method, "value_method", QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::property_methods, "property_methods",
                        QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::range_extents, "range_extents", QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::bounded_ranges, "bounded_ranges", QT_VERSION_CHECK(6, 4, 0),
                        0},
    BridgeFaultVersions{BridgeFault::character_bytes, "character_bytes", QT_VERSION_CHECK(6, 4, 0),
                        QT_VERSION_CHECK(6, 8, 0)},
    BridgeFaultVersions{BridgeFault::insert_length, "insert_length", QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::undeclared_get_interfaces, "undeclared_get_interfaces",
                        QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::application_set_unanswered, "application_set_unanswered",
                        QT_VERSION_CHECK(6, 4, 0), 0},
    BridgeFaultVersions{BridgeFault::window_activated_again, "window_activated_again",
                        QT_VERSION_CHECK(6, 4, 0), 0},
};

// `version` (as QT_VERSION_CHECK makes it) has `fault`.
constexpr bool bridge_has(BridgeFault fault, int version) {
    for (const BridgeFaultVersions& known : bridge_faults) {
        if (known.fault == fault) {
            return version >= known.first && (known.fixed == 0 || version < known.fixed);
        }
    }
    return false;
}
