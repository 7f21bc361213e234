/*
 * Checks how the XML of a D-Bus introspection answer becomes the Declarations that calls are
 * judged by. Most of it runs read_introspection on one sample document and looks up methods and
 * properties by interface and name. The remaining tests feed it malformed XML, which must yield
 * nothing, and merge a second answer into the first with learn_interfaces.
 */
#include "platform/qt/atspi_gate/introspection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// As the bridge answers, with what it leaves out added: an argument without a direction (an
// "in" one), a signal's arguments and a method outside any interface.
constexpr char bridge_xml[] = R"(<!DOCTYPE node PUBLIC
  "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
  "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <method name="Outside"><arg direction="in" type="s"/></method>
  <interface name="org.a11y.atspi.Text">
    <property name="CharacterCount" type="i" access="read"/>
    <property name="CaretOffset" type="i" access="read"/>
    <method name="GetText">
      <arg direction="in" type="i" name="startOffset"/>
      <arg direction="in" type="i" name="endOffset"/>
      <arg direction="out" type="s"/>
    </method>
    <method name="GetStringAtOffset">
      <arg direction="in" type="i" name="offset"/>
      <arg type="u" name="granularity"/>
      <arg direction="out" type="s"/>
      <arg direction="out" type="i"/>
      <arg direction="out" type="i"/>
    </method>
    <method name="GetCaretOffset"><arg direction="out" type="i"/></method>
    <signal name="TextChanged"><arg type="s"/><arg type="v"/></signal>
  </interface>
  <interface name="org.a11y.atspi.Value">
    <property name="CurrentValue" type="d" access="readwrite"/>
    <property name="Secret" type="s" access="write"/>
    <method name="SetCurrentValue"><arg direction="in" type="d"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Set">
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="v"/>
    </method>
  </interface>
</node>
)";

struct Method {
    std::string interface;
    std::string name;
    std::string signature;
};

// A signature joins the types of the arguments going in, in document order, and skips those going
// out. GetStringAtOffset has "i", then "u" without a direction, which counts as in, then three out
// arguments, so it reads "iu".
TEST(AtspiIntrospection, MethodsWithTheTypesOfTheirArgumentsIn) {
    const Declarations read = read_introspection(bridge_xml);
    const std::vector<Method> methods = {
        {"org.a11y.atspi.Text", "GetText", "ii"},
        {"org.a11y.atspi.Text", "GetStringAtOffset", "iu"},
        {"org.a11y.atspi.Text", "GetCaretOffset", ""},
        {"org.a11y.atspi.Value", "SetCurrentValue", "d"},
        {"org.freedesktop.DBus.Properties", "Set", "ssv"},
    };
    for (const Method& method : methods) {
        SCOPED_TRACE(method.interface + "." + method.name);
        // The lookups with at() throw on a missing key; asserting the count first gives a readable
        // failure instead.
        ASSERT_EQ(read.count(method.interface), 1U);
        const auto& declared = read.at(method.interface).methods;
        ASSERT_EQ(declared.count(method.name), 1U);
        EXPECT_EQ(declared.at(method.name), method.signature);
    }
    // Neither a signal nor a method outside an interface is a method anyone can call.
    EXPECT_EQ(read.size(), 3U);
    // GetText, GetStringAtOffset and GetCaretOffset; a signal taken for a method would make it
    // four.
    EXPECT_EQ(read.at("org.a11y.atspi.Text").methods.size(), 3U);
    EXPECT_EQ(read.at("org.a11y.atspi.Text").methods.count("TextChanged"), 0U);
}

// The access attribute becomes two flags: "read" sets the first, "write" the second and
// "readwrite" both.
TEST(AtspiIntrospection, PropertiesWithTheirTypeAndAccess) {
    struct Expected {
        std::string interface;
        std::string name;
        std::string type;
        bool readable;
        bool writable;
    };
    const std::vector<Expected> properties = {
        {"org.a11y.atspi.Text", "CharacterCount", "i", true, false},
        {"org.a11y.atspi.Value", "CurrentValue", "d", true, true},
        {"org.a11y.atspi.Value", "Secret", "s", false, true},
    };
    const Declarations read = read_introspection(bridge_xml);
    for (const Expected& expected : properties) {
        SCOPED_TRACE(expected.interface + "." + expected.name);
        ASSERT_EQ(read.count(expected.interface), 1U);
        const auto& declared = read.at(expected.interface).properties;
        ASSERT_EQ(declared.count(expected.name), 1U);
        const DeclaredProperty& property = declared.at(expected.name);
        EXPECT_EQ(property.type, expected.type);
        EXPECT_EQ(property.readable, expected.readable);
        EXPECT_EQ(property.writable, expected.writable);
    }
    // An interface without properties is still declared, so at() finds it and its list is empty.
    EXPECT_TRUE(read.at("org.freedesktop.DBus.Properties").properties.empty());
}

// The result is all or nothing. The first document breaks only at its very end, after three
// complete interfaces, and still none of them may be kept.
TEST(AtspiIntrospection, AnAnswerThatIsNotWellFormedDeclaresNothing) {
    for (const std::string& xml : {
             // sizeof counts the terminating null, so 9 is that null, the final newline and the
             // seven characters of the closing tag.
             std::string(bridge_xml, sizeof bridge_xml - 9),  // without its </node>
             std::string(R"(<node><interface name="a.B"><method name="C"></interface></node>)"),
             std::string("not XML"),
         }) {
        SCOPED_TRACE(xml);
        EXPECT_TRUE(read_introspection(xml).empty());
    }
}

// Merging goes by whole interface: one already known keeps its declarations, and only new ones are
// added.
TEST(AtspiIntrospection, TheFirstAnswerForAnInterfaceStands) {
    Declarations known = read_introspection(bridge_xml);
    learn_interfaces(known, read_introspection(R"(<node>
        <interface name="org.a11y.atspi.Text"><method name="GetText"/></interface>
        <interface name="org.a11y.atspi.Action">
          <method name="DoAction"><arg direction="in" type="i"/></method>
        </interface></node>)"));
    // The second answer declares GetText without arguments. Had it replaced the first, the
    // signature would be empty and Text would be left with one method instead of three.
    EXPECT_EQ(known.at("org.a11y.atspi.Text").methods.at("GetText"), "ii");
    EXPECT_EQ(known.at("org.a11y.atspi.Text").methods.size(), 3U);
    ASSERT_EQ(known.count("org.a11y.atspi.Action"), 1U);
    EXPECT_EQ(known.at("org.a11y.atspi.Action").methods.at("DoAction"), "i");
}

}  // namespace
