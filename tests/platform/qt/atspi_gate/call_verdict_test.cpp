/*
 * Checks how a call is judged against the interfaces an object has declared: passed on, refused
 * with a D-Bus error, or made to wait until the object has been asked to describe itself. Each
 * test hands a table to run, which builds the same declarations through bridge and compares the
 * verdict of judge_call with the expected one. The small builders method, get and set fill in a
 * BridgeCall for the three shapes of call. Nothing is sent, and waiting is only a returned value.
 */
#include "platform/qt/atspi_gate/call_verdict.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>
#include <vector>

namespace {

constexpr char accessible[] = "org.a11y.atspi.Accessible";
constexpr char text[] = "org.a11y.atspi.Text";
constexpr char value[] = "org.a11y.atspi.Value";
constexpr char application[] = "org.a11y.atspi.Application";
constexpr char component[] = "org.a11y.atspi.Component";  // declared by no object here

constexpr int qt_6_3 = QT_VERSION_CHECK(6, 3, 0);
constexpr int qt_6_4 = QT_VERSION_CHECK(6, 4, 0);
constexpr int qt_6_8 = QT_VERSION_CHECK(6, 8, 0);

// As the bridge declares them, cut down to what the cases need.
Declarations bridge() {
    // GetInterfaces and the Introspectable interface are left out on purpose: the cases about them
    // expect a pass without any declaration.
    Declarations declared;
    declared[accessible].methods = {{"GetChildAtIndex", "i"}, {"GetRole", ""}};
    // The values are the type, whether it can be read and whether it can be written.
    declared[accessible].properties["Name"] = {"s", true, false};
    // GetCaretOffset takes nothing and GetRangeExtents takes three arguments, while neither has a
    // matching property here. The property reads of CaretOffset and RangeExtents depend on that
    // difference.
    declared[text].methods = {
        {"GetText", "ii"}, {"GetCaretOffset", ""}, {"GetRangeExtents", "iiu"}};
    declared[text].properties["CharacterCount"] = {"i", true, false};
    declared[value].methods = {{"SetCurrentValue", "d"}};
    // One property for each kind of access: read-write, read-only and write-only.
    declared[value].properties = {{"CurrentValue", {"d", true, true}},
                                  {"MinimumValue", {"d", true, false}},
                                  {"Secret", {"s", false, true}}};
    declared[application].properties["Id"] = {"i", true, true};
    // The signatures that Get and Set are expected to have; a call with "s" or "ss" instead is
    // refused with invalid_args.
    declared[dbus_name::properties].methods = {{"Get", "ss"}, {"Set", "ssv"}, {"GetAll", "s"}};
    return declared;
}

struct Case {
    std::string name;
    BridgeCall call;
    // Whether the object has already been asked to describe itself. It turns the verdict on an
    // undeclared interface from wait into refuse.
    bool asked;
    Verdict::Kind kind;
    const char* error = nullptr;  // of a refusal
    // Last and defaulted, so only cases about another version name it; a passing one must then
    // spell out nullptr for the error first.
    int qt_version = qt_6_4;
};

// The property fields stay empty, even for GetAll, whose signature alone is judged here.
BridgeCall method(std::optional<std::string_view> interface, std::string_view member,
                  std::string_view signature) {
    return {interface, member, signature, {}, {}, std::nullopt};
}
// The named interface is the property's owner; the call itself goes to the Properties interface.
BridgeCall get(std::string_view interface, std::string_view name) {
    return {dbus_name::properties, "Get", "ss", interface, name, std::nullopt};
}
// An empty type stands for a written value whose type could not be read.
BridgeCall set(std::string_view interface, std::string_view name, std::optional<std::string> type) {
    return {dbus_name::properties, "Set", "ssv", interface, name, std::move(type)};
}

void run(const std::vector<Case>& cases) {
    const Declarations declared = bridge();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Verdict verdict = judge_call(test.call, declared, test.asked, test.qt_version);
        EXPECT_EQ(verdict.kind, test.kind);
        EXPECT_EQ(std::string(verdict.error != nullptr ? verdict.error : "none"),
                  std::string(test.error != nullptr ? test.error : "none"));
        // A refusal must carry a text for the caller, and a pass or a wait must carry none.
        EXPECT_EQ(verdict.text != nullptr, test.kind == Verdict::refuse);
    }
}

// The signature has to match as a whole. GetRangeExtents is declared "iiu", so "ii" is refused
// although it is a correct beginning.
TEST(AtspiCallVerdict, MethodsAgainstWhatTheirInterfaceDeclares) {
    run({
        {"a declared method with its arguments", method(text, "GetText", "ii"), false,
         Verdict::pass},
        {"the same once asked", method(text, "GetText", "ii"), true, Verdict::pass},
        {"a method without arguments", method(accessible, "GetRole", ""), false, Verdict::pass},
        {"an unknown method", method(text, "GetTextAtOffset", "iu"), false, Verdict::refuse,
         dbus_name::unknown_method},
        {"no arguments", method(text, "GetText", ""), false, Verdict::refuse,
         dbus_name::invalid_args},
        {"too few arguments", method(text, "GetRangeExtents", "ii"), false, Verdict::refuse,
         dbus_name::invalid_args},
        {"too many arguments", method(text, "GetText", "iii"), false, Verdict::refuse,
         dbus_name::invalid_args},
        {"an argument of another type", method(text, "GetText", "is"), false, Verdict::refuse,
         dbus_name::invalid_args},
        {"arguments to a method that takes none", method(accessible, "GetRole", "i"), false,
         Verdict::refuse, dbus_name::invalid_args},
    });
}

// Waiting is for an interface that is named but not yet declared, including the owner of a
// property. A missing interface name is refused at once, except for Introspect without arguments.
// On Text, which is declared, Introspect is an unknown method and needs no question.
TEST(AtspiCallVerdict, AnUnknownInterfaceWaitsUntilAskedThenIsRefused) {
    run({
        {"unknown, not asked yet", method(component, "GetExtents", "u"), false, Verdict::wait},
        {"unknown once asked", method(component, "GetExtents", "u"), true, Verdict::refuse,
         dbus_name::unknown_interface},
        {"a property of an unknown interface, not asked yet", get(component, "Extents"), false,
         Verdict::wait},
        {"a property of an unknown interface once asked", get(component, "Extents"), true,
         Verdict::refuse, dbus_name::unknown_interface},
        {"a write to an unknown interface once asked", set(component, "Extents", "u"), true,
         Verdict::refuse, dbus_name::unknown_interface},
        {"no interface named", method(std::nullopt, "GetText", "ii"), false, Verdict::refuse,
         dbus_name::unknown_interface},
        {"Introspect without an interface", method(std::nullopt, "Introspect", ""), false,
         Verdict::pass},
        {"Introspect, undeclared as it is", method(dbus_name::introspectable, "Introspect", ""),
         true, Verdict::pass},
        {"Introspect with arguments", method(dbus_name::introspectable, "Introspect", "s"), true,
         Verdict::refuse, dbus_name::unknown_interface},
        {"Introspect of another interface", method(text, "Introspect", ""), false, Verdict::refuse,
         dbus_name::unknown_method},
    });
}

// The exception is narrow: the Accessible interface, no arguments, and 6.4 or 6.8 rather than 6.3.
// Outside it the error is unknown_method even when the arguments are at fault, since no signature
// is declared to compare them with.
TEST(AtspiCallVerdict, GetInterfacesPassesUndeclaredWhereTheBridgeAnswersIt) {
    run({
        {"Qt 6.4", method(accessible, "GetInterfaces", ""), false, Verdict::pass},
        {"Qt 6.8", method(accessible, "GetInterfaces", ""), false, Verdict::pass, nullptr, qt_6_8},
        {"before the fault", method(accessible, "GetInterfaces", ""), false, Verdict::refuse,
         dbus_name::unknown_method, qt_6_3},
        {"with arguments", method(accessible, "GetInterfaces", "s"), false, Verdict::refuse,
         dbus_name::unknown_method},
        {"of another interface", method(text, "GetInterfaces", ""), false, Verdict::refuse,
         dbus_name::unknown_method},
    });
}

// An undeclared property can still be read when the interface declares a getter without arguments:
// CaretOffset passes through GetCaretOffset with "", but RangeExtents is refused because
// GetRangeExtents takes "iiu". A declared property that cannot be read is reported as unknown.
TEST(AtspiCallVerdict, PropertyReadsAgainstTheirDeclarations) {
    run({
        {"a readable property", get(text, "CharacterCount"), false, Verdict::pass},
        {"a read-write property", get(value, "CurrentValue"), false, Verdict::pass},
        {"undeclared, its getter reads nothing", get(text, "CaretOffset"), false, Verdict::pass},
        {"undeclared, its getter reads arguments", get(text, "RangeExtents"), false,
         Verdict::refuse, dbus_name::unknown_property},
        {"undeclared, no getter", get(text, "Nothing"), false, Verdict::refuse,
         dbus_name::unknown_property},
        {"a write-only property", get(value, "Secret"), false, Verdict::refuse,
         dbus_name::unknown_property},
        {"Get with another signature",
         {dbus_name::properties, "Get", "s", text, {}, {}},
         false,
         Verdict::refuse,
         dbus_name::invalid_args},
        {"GetAll, declared", method(dbus_name::properties, "GetAll", "s"), false, Verdict::pass},
    });
}

// The order of the checks shows in the errors. A signature of "ss" gives invalid_args although "x"
// is undeclared, and writing "s" to MinimumValue gives property_read_only rather than a complaint
// about the type. Only a writable property has its type compared, and an unread type counts as a
// mismatch.
TEST(AtspiCallVerdict, PropertyWritesAgainstTheirDeclarations) {
    run({
        {"a writable property, its own type", set(value, "CurrentValue", "d"), false,
         Verdict::pass},
        {"a writable property, another type", set(value, "CurrentValue", "s"), false,
         Verdict::refuse, dbus_name::invalid_args},
        {"a writable property, the type unread", set(value, "CurrentValue", std::nullopt), false,
         Verdict::refuse, dbus_name::invalid_args},
        {"a read-only property, its own type", set(value, "MinimumValue", "d"), false,
         Verdict::refuse, dbus_name::property_read_only},
        {"a read-only property, another type", set(value, "MinimumValue", "s"), false,
         Verdict::refuse, dbus_name::property_read_only},
        {"a write-only property", set(value, "Secret", "s"), false, Verdict::pass},
        {"an undeclared property", set(value, "Nothing", "d"), false, Verdict::refuse,
         dbus_name::unknown_property},
        {"an Application property", set(application, "Id", "i"), false, Verdict::pass},
        {"Set with another signature",
         {dbus_name::properties, "Set", "ss", value, "x", {}},
         false,
         Verdict::refuse,
         dbus_name::invalid_args},
    });
}

}  // namespace
