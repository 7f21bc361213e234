#pragma once

// What the gate does with a call that matches the bridge's declarations, where Qt's bridge
// fails on it all the same (atspi_bridge_faults.h lists the faults per Qt version): each rule is
// on only on the Qt versions with its fault. Plain data: the D-Bus side (bridge_calls.cpp)
// carries the rule out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/qt/accessibility/text_boundaries.h"
#include "platform/qt/atspi_gate/call_verdict.h"

// More characters than any text of this program holds: an entry holds at most 32,767 UTF-16
// units, and the error box quotes one entry.
inline constexpr std::int32_t longest_text = 65536;

inline constexpr std::string_view text_interface = "org.a11y.atspi.Text";
inline constexpr std::string_view editable_interface = "org.a11y.atspi.EditableText";

struct BridgeRule {
    enum Kind {
        pass,              // to the bridge as it is
        refuse,            // answered with `error` and `text`
        answer_no_ranges,  // Text.GetBoundedRanges, answered here with no ranges
        answer_character,  // Text.GetCharacterAtOffset, answered here with the code point
        cut_extents,       // Text.GetRangeExtents, its range cut (extents_range)
        answer_write,      // a write of an Application property: to the bridge, answered here
        copy,              // EditableText.CopyText, from any text (edit_range)
        // EditableText's other methods: only where the text can be edited, which the main
        // thread knows (edit_offset, edit_range, bridge_insertion)
        edit,
    } kind;
    const char* error = nullptr;
    const char* text = nullptr;
};

// The rule for `call`, which matches the bridge's declarations, on Qt `qt_version`.
BridgeRule bridge_rule(const BridgeCall& call, int qt_version);

// An insertion's offset as the program's own entries read it: before the start is the start,
// past any text's reach the end (-1).
std::int32_t edit_offset(std::int32_t offset);

// An edit's range (CopyText, CutText, DeleteText) as the program's own entries read it: a
// negative start is the start, a reversed range is empty, an end of -1 the end of the text.
TextRange edit_range(TextRange range);

// Qt 6.4 to 6.8: GetRangeExtents measures every offset of its range, and never ends for one up
// to INT_MAX. Offsets outside the text have no box: the range cut to the text's reach is the
// same.
TextRange extents_range(TextRange range);

// InsertText's arguments as the bridge gets them: the offset as for any edit, and on Qt versions
// that count its length in UTF-16 units, the text cut as AT-SPI says (a length in bytes, -1 for
// the whole text) with its length in those units. None where the call goes on as it is.
struct BridgeInsertion {
    std::int32_t offset;
    std::string text;
    std::int32_t length;
};
std::optional<BridgeInsertion> bridge_insertion(std::int32_t offset, std::string_view text,
                                                std::int32_t length, int qt_version);
