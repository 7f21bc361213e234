#pragma once

// The gate's verdict on a call to Qt's AT-SPI bridge, judged against what the bridge declares
// (introspection.h): a call whose arguments differ from its declarations would crash the
// bridge, which reads them unchecked. Plain data in, plain data out: the D-Bus side reads the
// call (bridge_calls.cpp) and carries the verdict out.

#include <optional>
#include <string>
#include <string_view>

#include "platform/qt/atspi_gate/introspection.h"

// The D-Bus names the gate speaks, as libdbus spells them (bridge_calls.cpp checks that).
namespace dbus_name {
inline constexpr char introspectable[] = "org.freedesktop.DBus.Introspectable";
inline constexpr char properties[] = "org.freedesktop.DBus.Properties";
inline constexpr char access_denied[] = "org.freedesktop.DBus.Error.AccessDenied";
inline constexpr char failed[] = "org.freedesktop.DBus.Error.Failed";
inline constexpr char invalid_args[] = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr char not_supported[] = "org.freedesktop.DBus.Error.NotSupported";
inline constexpr char property_read_only[] = "org.freedesktop.DBus.Error.PropertyReadOnly";
inline constexpr char unknown_interface[] = "org.freedesktop.DBus.Error.UnknownInterface";
inline constexpr char unknown_method[] = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr char unknown_property[] = "org.freedesktop.DBus.Error.UnknownProperty";
}  // namespace dbus_name

// A client's method call on an accessible object, as far as the gate judges it. The views
// point into the D-Bus message.
struct BridgeCall {
    std::optional<std::string_view> interface;  // none where the call names none
    std::string_view member;
    std::string_view signature;  // of its arguments
    // Of org.freedesktop.DBus.Properties' Get and Set: their first two arguments where they
    // are strings, else empty (the property's interface and name), and of Set the type of the
    // value, none where it could not be read.
    std::string_view property_interface;
    std::string_view property_name;
    std::optional<std::string> value_type;
};

// What the gate does with a call: pass it on (to the bridge, or to the gate's own answers for
// the bridge's faults), hold it until its object has described itself, or refuse it with a
// D-Bus error.
struct Verdict {
    enum Kind { pass, wait, refuse } kind;
    const char* error = nullptr;
    const char* text = nullptr;
};

// The verdict on `call` against `declared`, on Qt `qt_version` (as QT_VERSION_CHECK makes it).
// An interface `declared` lacks waits for the bridge to describe the object, or is refused
// once it has been `asked`.
Verdict judge_call(const BridgeCall& call, const Declarations& declared, bool asked,
                   int qt_version);
