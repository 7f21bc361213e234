/*
 * Reads a dotted version text into one comparable number and tests whether it falls in a range of
 * Qt 6 minor releases. The text is split into parts, packed with QT_VERSION_CHECK, then compared;
 * the functions for the running Qt take the same path.
 */
#include "platform/qt/controls/qt_version.h"

#include <QtGlobal>
#include <array>
#include <charconv>
#include <cstddef>

namespace {

// Major, minor and patch release; -1 for a part that is missing.
std::array<int, 3> version_parts(std::string_view text) {
    std::array<int, 3> parts{-1, -1, -1};
    for (int& part : parts) {
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // No digits, or a number too large for int, ends the scan and leaves this part and the
        // later ones at -1.
        if (error != std::errc{} || end == text.data()) break;
        part = number;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty() || text.front() != '.') break;
        text.remove_prefix(1);
    }
    return parts;
}

// Whether `number` (as QT_VERSION_CHECK makes it) is a Qt 6 from 6.`first_minor` to
// 6.`last_minor`, any patch release of either.
bool qt6_number_between(int number, int first_minor, int last_minor) {
    // The upper limit is exclusive: with last_minor 8 it is 0x060900, so 0x060802 passes and 6.9.0
    // does not.
    const int after_last = last_minor + 1;
    return number >= QT_VERSION_CHECK(6, first_minor, 0) &&
           number < QT_VERSION_CHECK(6, after_last, 0);
}

}  // namespace

int qt_version_number(std::string_view version) {
    const auto [major, minor, patch] = version_parts(version);
    // Text without a leading number gives 0, below 6.0.0.
    if (major < 0) return 0;
    return QT_VERSION_CHECK(major, std::max(minor, 0), std::max(patch, 0));
}

int running_qt_version() {
    // Worked out on the first call only.
    static const int running = qt_version_number(qVersion());
    return running;
}

bool qt6_minor_between(std::string_view version, int first_minor, int last_minor) {
    return qt6_number_between(qt_version_number(version), first_minor, last_minor);
}

bool running_qt6_minor_between(int first_minor, int last_minor) {
    return qt6_number_between(running_qt_version(), first_minor, last_minor);
}
