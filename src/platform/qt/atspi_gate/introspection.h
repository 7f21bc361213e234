#pragma once

// What Qt's AT-SPI bridge declares of its interfaces, read from its answer to Introspect: which
// methods each has with which arguments, which properties with which type and access. The gate
// holds every call to these declarations (call_verdict.h). Qt Core's XML reader alone.

#include <functional>
#include <map>
#include <string>
#include <string_view>

struct DeclaredProperty {
    std::string type;  // the value's D-Bus signature
    bool readable = false;
    bool writable = false;
};

struct DeclaredInterface {
    std::map<std::string, std::string, std::less<>> methods;  // name: the arguments' signature
    std::map<std::string, DeclaredProperty, std::less<>> properties;
};

// Each interface by its name.
using Declarations = std::map<std::string, DeclaredInterface, std::less<>>;

// What the Introspect answer `xml` declares; nothing where it is not well-formed. A method's
// signature is its arguments' types, in order, but for the ones the introspection marks "out".
Declarations read_introspection(std::string_view xml);

// Adds to `known` the interfaces of `found` it does not know yet: the first answer for an
// interface stands, as the bridge declares each the same way for every object.
void learn_interfaces(Declarations& known, Declarations&& found);
