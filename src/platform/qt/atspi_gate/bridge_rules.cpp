#include "platform/qt/atspi_gate/bridge_rules.h"

#include <algorithm>
#include <utility>

#include "platform/qt/atspi_gate/atspi_bridge_faults.h"

BridgeRule bridge_rule(const BridgeCall& call, int qt_version) {
    const auto has = [qt_version](BridgeFault fault) { return bridge_has(fault, qt_version); };
    const std::string_view interface = call.interface.value_or("");
    const std::string_view member = call.member;
    if (has(BridgeFault::properties_get_all) && interface == dbus_name::properties &&
        member == "GetAll") {
        // Qt 6.4 to 6.8: crashes.
        return {BridgeRule::refuse, dbus_name::not_supported, "ask for each property"};
    }
    if (has(BridgeFault::value_method) && interface == "org.a11y.atspi.Value" &&
        member == "SetCurrentValue") {
        // Qt 6.4 to 6.8: declared as a method, crashes as one.
        return {BridgeRule::refuse, dbus_name::unknown_method,
                "CurrentValue is a property: set it through org.freedesktop.DBus.Properties"};
    }
    if (has(BridgeFault::bounded_ranges) && interface == text_interface &&
        member == "GetBoundedRanges") {
        // Qt 6.4 to 6.8: never answered. Answered with no ranges, as the bridge means to.
        return {BridgeRule::answer_no_ranges};
    }
    if (has(BridgeFault::character_bytes) && interface == text_interface &&
        member == "GetCharacterAtOffset") {
        // Qt 6.4 (fixed in 6.8): the bridge answers the first UTF-8 byte of the character, as
        // a signed number. Answered with the character's code point, from the text interface.
        return {BridgeRule::answer_character};
    }
    if (has(BridgeFault::range_extents) && interface == text_interface &&
        member == "GetRangeExtents") {
        return {BridgeRule::cut_extents};
    }
    if (has(BridgeFault::application_set_unanswered) && interface == dbus_name::properties &&
        member == "Set" && call.property_interface == "org.a11y.atspi.Application") {
        // Qt 6.4 to 6.8: the bridge takes a write of an Application property and never answers
        // it. The value, of the declared type (judge_call), goes to the bridge and the answer
        // comes from the gate.
        return {BridgeRule::answer_write};
    }
    if (interface != editable_interface) return {BridgeRule::pass};
    if (member == "CopyText") return {BridgeRule::copy};
    return {BridgeRule::edit};
}

std::int32_t edit_offset(std::int32_t offset) {
    return offset < -1 ? 0 : offset > longest_text ? -1 : offset;
}

TextRange edit_range(TextRange range) {
    const std::int32_t start = std::max(range.start, 0);
    return {start, range.end == -1 ? -1 : std::max(range.end, start)};
}

TextRange extents_range(TextRange range) {
    return {std::max(range.start, -1), range.end == -1 ? -1 : std::min(range.end, longest_text)};
}

std::optional<BridgeInsertion> bridge_insertion(std::int32_t offset, std::string_view text,
                                                std::int32_t length, int qt_version) {
    const std::int32_t at = edit_offset(offset);
    if (!bridge_has(BridgeFault::insert_length, qt_version)) {
        if (at == offset) return std::nullopt;
        return BridgeInsertion{at, std::string(text), length};
    }
    // Qt 6.4 to 6.8: the bridge takes the length for UTF-16 units and pads the text to it with
    // what follows in memory. Sent always, cut as AT-SPI says and counted as the bridge counts.
    AtspiInsertion insertion = atspi_insertion(text, length);
    return BridgeInsertion{at, std::move(insertion.text), insertion.units};
}
