#include "platform/qt/controls/qt_version.h"

#include <QtGlobal>
#include <charconv>
#include <optional>

namespace {

// The number at the start of `text`, and the text after it and one dot.
std::optional<int> take_number(std::string_view& text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    return number;
}

}  // namespace

bool qt6_minor_between(std::string_view version, int first_minor, int last_minor) {
    const std::optional<int> major = take_number(version);
    const std::optional<int> minor = take_number(version);
    return major == 6 && minor && *minor >= first_minor && *minor <= last_minor;
}

bool running_qt6_minor_between(int first_minor, int last_minor) {
    return qt6_minor_between(qVersion(), first_minor, last_minor);
}
