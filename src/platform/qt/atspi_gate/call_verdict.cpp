/*
 * Judges a call in stages, returning at the first that settles it: interface, method, exact
 * signature and, for a property Get or Set, the property named. judge_call builds the verdict for
 * an undeclared interface once and hands it to judge_property, so that both lookups wait or refuse
 * alike. Neither function locks: examine holds the mutex over the declarations meanwhile.
 */
#include "platform/qt/atspi_gate/call_verdict.h"

#include "platform/qt/atspi_gate/atspi_bridge_faults.h"

namespace {

// Qt 6.4 to 6.8: the bridge answers Properties.Get and Set by running its method Get<name> or
// Set<name> with the property call's arguments. Only the properties the interface declares go
// to it, and of the undeclared ones those whose getter reads nothing.
Verdict judge_property(const BridgeCall& call, const Declarations& declared,
                       const Verdict& unknown_interface) {
    // Looks up the interface named in the arguments, not Properties itself.
    const auto owner = declared.find(call.property_interface);
    if (owner == declared.end()) return unknown_interface;
    const auto property = owner->second.properties.find(call.property_name);
    const bool found_property = property != owner->second.properties.end();
    if (call.member == "Get") {
        if (found_property && property->second.readable) return {Verdict::pass};
        // Also reached by a declared property that can't be read. For a property "Foo" this finds
        // "GetFoo", which passes only with an empty signature: one with arguments would read the
        // property call's strings as its own.
        const auto getter = owner->second.methods.find("Get" + std::string(call.property_name));
        if (getter != owner->second.methods.end() && getter->second.empty()) {
            return {Verdict::pass};
        }
        return {Verdict::refuse, dbus_name::unknown_property, "no such property"};
    }
    // Set has no such way round through a method.
    if (!found_property) return {Verdict::refuse, dbus_name::unknown_property, "no such property"};
    if (!property->second.writable) {
        return {Verdict::refuse, dbus_name::property_read_only, "the property is read-only"};
    }
    // A type that could not be read is none, which equals no type string, so it is refused too.
    if (call.value_type != property->second.type) {
        return {Verdict::refuse, dbus_name::invalid_args, "a value of another type"};
    }
    return {Verdict::pass};
}

}  // namespace

Verdict judge_call(const BridgeCall& call, const Declarations& declared, bool asked,
                   int qt_version) {
    // Passes before any lookup: the declarations are learnt from Introspect's answers, so holding
    // it for them would never end.
    const bool introspect = call.member == "Introspect" && call.signature.empty();
    if (!call.interface) {
        if (introspect) return {Verdict::pass};
        return {Verdict::refuse, dbus_name::unknown_interface, "name the interface"};
    }
    const std::string_view interface = *call.interface;
    if (interface == dbus_name::introspectable && introspect) return {Verdict::pass};
    const Verdict unknown_interface = asked ? Verdict{Verdict::refuse, dbus_name::unknown_interface,
                                                      "the object has no such interface"}
                                            : Verdict{Verdict::wait};
    const auto found = declared.find(interface);
    if (found == declared.end()) return unknown_interface;
    // Must precede the method lookup, which would refuse the undeclared method.
    if (bridge_has(BridgeFault::undeclared_get_interfaces, qt_version) &&
        interface == "org.a11y.atspi.Accessible" && call.member == "GetInterfaces" &&
        call.signature.empty()) {
        // Qt 6.4 to 6.8: answered, and asked by libatspi, but not declared.
        return {Verdict::pass};
    }
    const auto method = found->second.methods.find(call.member);
    if (method == found->second.methods.end()) {
        return {Verdict::refuse, dbus_name::unknown_method, "the interface has no such method"};
    }
    // Compared whole: against a declared "ii", both "i" and "iiu" are refused.
    if (method->second != call.signature) {
        return {Verdict::refuse, dbus_name::invalid_args, "wrong arguments"};
    }
    if (interface != dbus_name::properties || (call.member != "Get" && call.member != "Set")) {
        return {Verdict::pass};
    }
    return judge_property(call, declared, unknown_interface);
}
