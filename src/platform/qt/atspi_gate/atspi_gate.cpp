// The gate in front of Qt's AT-SPI bridge: every call an assistive-technology client makes on
// the program's accessible objects passes it before the bridge sees it, and the calls that
// would crash, hang or corrupt the bridge are answered or put right here.
//
// The bridge reads the arguments of a call unchecked, so a call whose arguments differ from
// what it declares crashes it (atspi_bridge_faults.h lists what each Qt version fails on). The
// gate holds the bridge to its own declarations, on the running Qt: what its introspection
// says each interface's methods take and which properties it has. It learns them by handing
// the bridge an Introspect call of its own for the object a client calls first on an interface
// it does not know yet; the client's call, and every call after it, wait in order until the
// answer is there (a few milliseconds, once per interface). A call that does not match gets an
// error: a method the interface does not declare, or other arguments than it declares
// (InvalidArgs), a property it does not declare, or a write of one it declares read-only or of
// another type. A method a later Qt adds is held to what that Qt declares for it.
//
// Where the bridge fails on a call that matches its declarations, the gate answers or puts it
// right itself; each rule names the Qt versions that need it, and is on only on those.
//
// An edit (EditableText, but for CopyText) goes to the bridge only when its object's text can
// be edited, which the main thread tells; a read-only text refuses it. The calls after it wait
// for the answer, so that the bridge still sees every call in its order.
//
// It works by wrapping the message filters Qt's D-Bus module installs with libdbus: the
// executable exports its own dbus_connection_add_filter, which the dynamic linker gives Qt's
// D-Bus module in place of libdbus's, and its own dbus_connection_send, through which the
// bridge's answer to the gate's question comes back. The filters run on Qt's D-Bus thread and
// the bridge answers on the main thread: the gate never waits for the main thread, it holds
// calls and goes on when the answer comes, or after a few seconds without one, refusing the
// call it asked for. Linux only; part of the program, not of its tests.

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimerEvent>
#include <QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/accessibility/text_boundaries.h"
#include "platform/qt/atspi_gate/atspi_bridge_faults.h"
#include "platform/qt/controls/qt_version.h"

namespace {

// More characters than any text of this program holds: an entry holds at most 32,767 UTF-16
// units, and the error box quotes one entry.
constexpr dbus_int32_t longest_text = 65536;

// How long the gate waits for the bridge to describe an object before it refuses the call.
constexpr int introspection_limit_ms = 3000;

constexpr char accessible_path[] = "/org/a11y/atspi/accessible";
constexpr std::string_view text_interface = "org.a11y.atspi.Text";
constexpr std::string_view editable_interface = "org.a11y.atspi.EditableText";

// The filter Qt installed, which the gate passes messages on to.
struct Gate {
    DBusHandleMessageFunction function;
    void* data;
    DBusFreeFunction free_data;
};

std::mutex gates_mutex;
std::vector<Gate*> gates;

template <typename Function>
Function libdbus(const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<Function>(dlvsym(RTLD_NEXT, name, "LIBDBUS_1_3"));
}

dbus_bool_t send_now(DBusConnection* connection, DBusMessage* message) {
    static const auto send = libdbus<decltype(&dbus_connection_send)>("dbus_connection_send");
    return send != nullptr && send(connection, message, nullptr) != 0;
}

bool has(BridgeFault fault) {
    static const int running = running_qt_version();
    return bridge_has(fault, running);
}

// What the bridge declares of one interface.
struct Property {
    std::string type;
    bool readable = false;
    bool writable = false;
};
struct Interface {
    std::map<std::string, std::string, std::less<>> methods;  // name: the arguments' signature
    std::map<std::string, Property, std::less<>> properties;
};

// A client's call waiting for the declarations it is checked against.
struct Held {
    DBusConnection* connection;
    DBusMessage* call;
    Gate* gate;
    bool asked;  // its object has been introspected, or is being
};

// The gate's own Introspect call, waiting for the bridge's answer.
struct Question {
    DBusConnection* connection;
    dbus_uint32_t serial;
};

// All under state_mutex, which is never held while calling into Qt or libdbus.
std::mutex state_mutex;
std::map<std::string, Interface, std::less<>> declared;
std::deque<Held> held;
std::optional<Question> question;
bool editing = false;  // an edit is on the main thread, asking whether it may be made
std::vector<dbus_uint32_t> unanswered;  // questions given up on, whose late answers are kept in
dbus_uint32_t next_serial = 0x40000000;

void give_up(dbus_uint32_t serial);

// Work for the D-Bus thread, carried there as an event.
class Work : public QEvent {
public:
    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    explicit Work(std::function<void()> work) : QEvent(type()), work_(std::move(work)) {}
    void run() const { work_(); }

private:
    std::function<void()> work_;
};

// An object living on Qt's D-Bus thread, where the gate's later work and its deadlines run;
// made by the first filter call, which runs there, and kept for the program's life.
class DBusThreadContext : public QObject {
public:
    // On the D-Bus thread.
    void give_up_later(dbus_uint32_t serial) {
        deadlines_[startTimer(introspection_limit_ms)] = serial;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != Work::type()) return QObject::event(event);
        static_cast<Work*>(event)->run();
        return true;
    }
    void timerEvent(QTimerEvent* event) override {
        killTimer(event->timerId());
        const auto found = deadlines_.find(event->timerId());
        if (found == deadlines_.end()) return;
        const dbus_uint32_t serial = found->second;
        deadlines_.erase(found);
        give_up(serial);
    }

private:
    std::map<int, dbus_uint32_t> deadlines_;
};

std::atomic<DBusThreadContext*> dbus_thread_context{nullptr};

void on_dbus_thread(std::function<void()> work) {
    DBusThreadContext* context = dbus_thread_context.load();
    if (context != nullptr) QCoreApplication::postEvent(context, new Work(std::move(work)));
}

// Learns the interfaces an Introspect answer declares; the first answer for an interface
// stands (the bridge declares each the same way for every object).
void learn(const char* xml) {
    std::map<std::string, Interface, std::less<>> found;
    Interface* interface = nullptr;
    std::string method;
    std::string signature;
    bool in_method = false;
    QXmlStreamReader reader{QByteArray(xml)};
    while (!reader.atEnd()) {
        reader.readNext();
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto attribute = [&](const char* name) {
            return attributes.value(QLatin1String(name)).toString().toStdString();
        };
        if (reader.isStartElement() && reader.name() == u"interface") {
            interface = &found[attribute("name")];
        } else if (reader.isStartElement() && reader.name() == u"method" && interface != nullptr) {
            method = attribute("name");
            signature.clear();
            in_method = true;
        } else if (reader.isStartElement() && reader.name() == u"arg" && in_method &&
                   attributes.value(QLatin1String("direction")) != u"out") {
            signature += attribute("type");
        } else if (reader.isStartElement() && reader.name() == u"property" &&
                   interface != nullptr) {
            const std::string access = attribute("access");
            interface->properties[attribute("name")] = {attribute("type"),
                                                        access.find("read") != std::string::npos,
                                                        access.find("write") != std::string::npos};
        } else if (reader.isEndElement() && reader.name() == u"method" && in_method) {
            interface->methods[method] = signature;
            in_method = false;
        } else if (reader.isEndElement() && reader.name() == u"interface") {
            interface = nullptr;
        }
    }
    if (reader.hasError()) return;
    const std::lock_guard lock(state_mutex);
    for (auto& [name, declarations] : found) declared.try_emplace(name, std::move(declarations));
}

DBusHandlerResult answer(DBusConnection* connection, DBusMessage* reply) {
    if (reply != nullptr) {
        send_now(connection, reply);
        dbus_message_unref(reply);
    }
    return DBUS_HANDLER_RESULT_HANDLED;
}

DBusHandlerResult refuse_call(DBusConnection* connection, DBusMessage* call, const char* error,
                              const char* text) {
    return answer(connection, dbus_message_new_error(call, error, text));
}

// What the gate does with a call, judged against the bridge's declarations.
struct Verdict {
    enum Kind { pass, wait, refuse } kind;
    const char* error = nullptr;
    const char* text = nullptr;
};

Verdict examine(DBusMessage* call, bool asked) {
    const char* interface_name = dbus_message_get_interface(call);
    const std::string_view member(dbus_message_get_member(call));
    const std::string_view signature(dbus_message_get_signature(call));
    const bool introspect = member == "Introspect" && signature.empty();
    if (interface_name == nullptr) {
        if (introspect) return {Verdict::pass};
        return {Verdict::refuse, DBUS_ERROR_UNKNOWN_INTERFACE, "name the interface"};
    }
    const std::string_view interface(interface_name);
    if (interface == DBUS_INTERFACE_INTROSPECTABLE && introspect) return {Verdict::pass};
    const Verdict unknown_interface = asked ? Verdict{Verdict::refuse, DBUS_ERROR_UNKNOWN_INTERFACE,
                                                      "the object has no such interface"}
                                            : Verdict{Verdict::wait};
    const std::lock_guard lock(state_mutex);
    const auto found = declared.find(interface);
    if (found == declared.end()) return unknown_interface;
    const auto method = found->second.methods.find(member);
    if (has(BridgeFault::undeclared_get_interfaces) && interface == "org.a11y.atspi.Accessible" &&
        member == "GetInterfaces" && signature.empty()) {
        // Qt 6.4 to 6.8: answered, and asked by libatspi, but not declared.
        return {Verdict::pass};
    }
    if (method == found->second.methods.end()) {
        return {Verdict::refuse, DBUS_ERROR_UNKNOWN_METHOD, "the interface has no such method"};
    }
    if (method->second != signature) {
        return {Verdict::refuse, DBUS_ERROR_INVALID_ARGS, "wrong arguments"};
    }
    if (interface != DBUS_INTERFACE_PROPERTIES || (member != "Get" && member != "Set")) {
        return {Verdict::pass};
    }
    // Qt 6.4 to 6.8: the bridge answers Properties.Get and Set by running its method
    // Get<name> or Set<name> with the property call's arguments. Only the properties the
    // interface declares go to it, and of the undeclared ones those whose getter reads nothing.
    DBusMessageIter arguments;
    const char* property_interface = nullptr;
    const char* property_name = nullptr;
    dbus_message_iter_init(call, &arguments);
    dbus_message_iter_get_basic(&arguments, &property_interface);
    dbus_message_iter_next(&arguments);
    dbus_message_iter_get_basic(&arguments, &property_name);
    const auto owner = declared.find(std::string_view(property_interface));
    if (owner == declared.end()) return unknown_interface;
    const auto property = owner->second.properties.find(std::string_view(property_name));
    const bool found_property = property != owner->second.properties.end();
    if (member == "Get") {
        if (found_property && property->second.readable) return {Verdict::pass};
        const auto getter = owner->second.methods.find("Get" + std::string(property_name));
        if (getter != owner->second.methods.end() && getter->second.empty()) {
            return {Verdict::pass};
        }
        return {Verdict::refuse, DBUS_ERROR_UNKNOWN_PROPERTY, "no such property"};
    }
    if (!found_property) return {Verdict::refuse, DBUS_ERROR_UNKNOWN_PROPERTY, "no such property"};
    if (!property->second.writable) {
        return {Verdict::refuse, DBUS_ERROR_PROPERTY_READ_ONLY, "the property is read-only"};
    }
    DBusMessageIter value;
    dbus_message_iter_next(&arguments);
    dbus_message_iter_recurse(&arguments, &value);
    char* type = dbus_message_iter_get_signature(&value);
    const bool right_type = type != nullptr && property->second.type == type;
    dbus_free(type);
    if (!right_type) return {Verdict::refuse, DBUS_ERROR_INVALID_ARGS, "a value of another type"};
    return {Verdict::pass};
}

// The first argument of `call` where it is a string, else "".
const char* first_string_argument(DBusMessage* call) {
    DBusMessageIter arguments;
    const char* value = "";
    if (dbus_message_iter_init(call, &arguments) &&
        dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(&arguments, &value);
    }
    return value;
}

// `call` with other arguments, for the bridge: the same sender and serial, so that its reply
// goes to the caller.
DBusHandlerResult pass_with(const Gate& gate, DBusConnection* connection, DBusMessage* call,
                            int first_type, ...) {
    DBusMessage* copy = dbus_message_new_method_call(
        dbus_message_get_destination(call), dbus_message_get_path(call),
        dbus_message_get_interface(call), dbus_message_get_member(call));
    if (copy == nullptr) return DBUS_HANDLER_RESULT_NEED_MEMORY;
    dbus_message_set_sender(copy, dbus_message_get_sender(call));
    dbus_message_set_serial(copy, dbus_message_get_serial(call));
    dbus_message_set_no_reply(copy, dbus_message_get_no_reply(call));
    va_list arguments;
    va_start(arguments, first_type);
    const bool appended = dbus_message_append_args_valist(copy, first_type, arguments) != 0;
    va_end(arguments);
    const DBusHandlerResult result =
        appended ? gate.function(connection, copy, gate.data) : DBUS_HANDLER_RESULT_NEED_MEMORY;
    dbus_message_unref(copy);
    return result;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The code point at `offset` of the text of the object `call` is addressed to, 0 where there is
// none. On the main thread.
dbus_int32_t character_at(DBusMessage* call, dbus_int32_t offset) {
    const QString path = QString::fromUtf8(dbus_message_get_path(call));
    const QAccessible::Id id = path.section(u'/', -1).toUInt();
    QAccessibleInterface* accessible = id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
    QAccessibleTextInterface* text = accessible != nullptr ? accessible->textInterface() : nullptr;
    if (text == nullptr || offset < 0 || offset >= text->characterCount()) return 0;
    const QList<uint> characters = text->text(offset, offset + 1).toUcs4();
    return characters.isEmpty() ? 0 : static_cast<dbus_int32_t>(characters.front());
}

// GetCharacterAtOffset, carried to the main thread: the application deletes a posted event
// there once it is delivered, and the answer goes out then, from the D-Bus thread.
class CharacterQuestion : public QEvent {
public:
    CharacterQuestion(DBusConnection* connection, DBusMessage* call, dbus_int32_t offset)
        : QEvent(QEvent::User), connection_(connection), call_(call), offset_(offset) {
        dbus_connection_ref(connection_);
        dbus_message_ref(call_);
    }
    ~CharacterQuestion() override {
        dbus_int32_t character = character_at(call_, offset_);
        DBusMessage* reply = dbus_message_new_method_return(call_);
        if (reply != nullptr &&
            !dbus_message_append_args(reply, DBUS_TYPE_INT32, &character, DBUS_TYPE_INVALID)) {
            dbus_message_unref(reply);
            reply = nullptr;
        }
        DBusConnection* connection = connection_;
        on_dbus_thread([connection, reply] {
            answer(connection, reply);
            dbus_connection_unref(connection);
        });
        dbus_message_unref(call_);
    }
    CharacterQuestion(const CharacterQuestion&) = delete;
    CharacterQuestion& operator=(const CharacterQuestion&) = delete;
    CharacterQuestion(CharacterQuestion&&) = delete;
    CharacterQuestion& operator=(CharacterQuestion&&) = delete;

private:
    DBusConnection* connection_;
    DBusMessage* call_;
    dbus_int32_t offset_;
};

DBusHandlerResult answer_character(DBusConnection* connection, DBusMessage* call,
                                   dbus_int32_t offset) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return refuse_call(connection, call, DBUS_ERROR_FAILED, "the program is ending");
    }
    QCoreApplication::postEvent(application, new CharacterQuestion(connection, call, offset));
    return DBUS_HANDLER_RESULT_HANDLED;
}
#endif

DBusHandlerResult act_on_edit(const Gate& gate, DBusConnection* connection, DBusMessage* call);
void release();

// Whether the object `call` is addressed to holds a text that can be edited. On the main thread.
bool editable(DBusMessage* call) {
    const QString path = QString::fromUtf8(dbus_message_get_path(call));
    const QAccessible::Id id = path.section(u'/', -1).toUInt();
    QAccessibleInterface* accessible = id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
    return accessible != nullptr && accessible->isValid() &&
           accessible->editableTextInterface() != nullptr && !accessible->state().readOnly;
}

// An edit, carried to the main thread to learn whether its object may be edited: a read-only
// text (the error box's details, a label, a button) refuses it with an error and stays as it
// is. It goes on from the D-Bus thread, where the bridge gets it or the error goes out.
class EditQuestion : public QEvent {
public:
    EditQuestion(const Gate& gate, DBusConnection* connection, DBusMessage* call)
        : QEvent(QEvent::User), gate_(gate), connection_(connection), call_(call) {
        dbus_connection_ref(connection_);
        dbus_message_ref(call_);
    }
    ~EditQuestion() override {
        const bool allowed = editable(call_);
        const Gate* gate = &gate_;
        DBusConnection* connection = connection_;
        DBusMessage* call = call_;
        on_dbus_thread([gate, connection, call, allowed] {
            if (allowed) {
                act_on_edit(*gate, connection, call);
            } else {
                refuse_call(connection, call, DBUS_ERROR_ACCESS_DENIED, "the text is read-only");
            }
            dbus_message_unref(call);
            dbus_connection_unref(connection);
            {
                const std::lock_guard lock(state_mutex);
                editing = false;
            }
            release();
        });
    }
    EditQuestion(const EditQuestion&) = delete;
    EditQuestion& operator=(const EditQuestion&) = delete;
    EditQuestion(EditQuestion&&) = delete;
    EditQuestion& operator=(EditQuestion&&) = delete;

private:
    const Gate& gate_;
    DBusConnection* connection_;
    DBusMessage* call_;
};

// A call that matches the bridge's declarations: answered or put right where the bridge fails
// on it, passed on otherwise.
DBusHandlerResult act(const Gate& gate, DBusConnection* connection, DBusMessage* call) {
    const auto pass = [&] { return gate.function(connection, call, gate.data); };
    const char* interface_name = dbus_message_get_interface(call);
    const std::string_view interface(interface_name != nullptr ? interface_name : "");
    const std::string_view member(dbus_message_get_member(call));
    if (has(BridgeFault::properties_get_all) && interface == DBUS_INTERFACE_PROPERTIES &&
        member == "GetAll") {
        // Qt 6.4 to 6.8: crashes.
        return refuse_call(connection, call, DBUS_ERROR_NOT_SUPPORTED, "ask for each property");
    }
    if (has(BridgeFault::value_method) && interface == "org.a11y.atspi.Value" &&
        member == "SetCurrentValue") {
        // Qt 6.4 to 6.8: declared as a method, crashes as one.
        return refuse_call(
            connection, call, DBUS_ERROR_UNKNOWN_METHOD,
            "CurrentValue is a property: set it through org.freedesktop.DBus.Properties");
    }
    dbus_int32_t first = 0;
    dbus_int32_t second = 0;
    dbus_uint32_t kind = 0;
    if (has(BridgeFault::bounded_ranges) && interface == text_interface &&
        member == "GetBoundedRanges") {
        // Qt 6.4 to 6.8: never answered. Answered here with no ranges, as the bridge means to.
        DBusMessage* reply = dbus_message_new_method_return(call);
        DBusMessageIter arguments;
        DBusMessageIter ranges;
        if (reply == nullptr) return DBUS_HANDLER_RESULT_NEED_MEMORY;
        dbus_message_iter_init_append(reply, &arguments);
        if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "(iisv)", &ranges) ||
            !dbus_message_iter_close_container(&arguments, &ranges)) {
            dbus_message_unref(reply);
            return DBUS_HANDLER_RESULT_NEED_MEMORY;
        }
        return answer(connection, reply);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.4 (fixed in 6.8): the bridge answers the first UTF-8 byte of the character, as a
    // signed number. Answered here with the character's code point, from the text interface.
    if (has(BridgeFault::character_bytes) && interface == text_interface &&
        member == "GetCharacterAtOffset" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INVALID)) {
        return answer_character(connection, call, first);
    }
#endif
    if (has(BridgeFault::range_extents) && interface == text_interface &&
        member == "GetRangeExtents" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INT32, &second,
                              DBUS_TYPE_UINT32, &kind, DBUS_TYPE_INVALID)) {
        // Qt 6.4 to 6.8: the bridge measures every offset of the range, and never ends for one
        // up to INT_MAX. Offsets outside the text have no box: the range cut to the text's
        // reach is the same.
        const dbus_int32_t start = std::max(first, -1);
        const dbus_int32_t end = second == -1 ? -1 : std::min(second, longest_text);
        if (start == first && end == second) return pass();
        return pass_with(gate, connection, call, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end,
                         DBUS_TYPE_UINT32, &kind, DBUS_TYPE_INVALID);
    }
    if (has(BridgeFault::application_set_unanswered) && interface == DBUS_INTERFACE_PROPERTIES &&
        member == "Set" &&
        std::string_view(first_string_argument(call)) == "org.a11y.atspi.Application") {
        // Qt 6.4 to 6.8: the bridge takes a write of an Application property and never answers
        // it. The value, of the declared type (examine), goes to the bridge and the answer
        // comes from here.
        const DBusHandlerResult result = pass();
        if (dbus_message_get_no_reply(call)) return result;
        return answer(connection, dbus_message_new_method_return(call));
    }
    if (interface != editable_interface) return pass();
    if (member == "CopyText") return act_on_edit(gate, connection, call);
    // Only an object whose text can be edited takes an edit, which the main thread knows.
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return refuse_call(connection, call, DBUS_ERROR_FAILED, "the program is ending");
    }
    {
        // The calls after it wait, so that the bridge still sees every call in its order.
        const std::lock_guard lock(state_mutex);
        editing = true;
    }
    QCoreApplication::postEvent(application, new EditQuestion(gate, connection, call));
    return DBUS_HANDLER_RESULT_HANDLED;
}

// An edit of an object that takes edits.
DBusHandlerResult act_on_edit(const Gate& gate, DBusConnection* connection, DBusMessage* call) {
    const auto pass = [&] { return gate.function(connection, call, gate.data); };
    const std::string_view member(dbus_message_get_member(call));
    dbus_int32_t first = 0;
    dbus_int32_t second = 0;
    const char* text = nullptr;
    // Qt 6.4 to 6.8: an object without editable text (a label, a button) gets the bridge's own
    // edit of a copy of its text, which takes a reversed range for a negative length and an
    // offset far past the end for a size to grow to, and crashes on them. The offsets are put
    // in the text's reach first, as the program's own entries read them: a negative start is
    // the start, a reversed range is empty, and an insertion before the start goes to the
    // start, past any text's reach to the end.
    const auto position = [](dbus_int32_t offset) {
        return offset < -1 ? 0 : offset > longest_text ? -1 : offset;
    };
    if (member == "InsertText" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_STRING, &text,
                              DBUS_TYPE_INT32, &second, DBUS_TYPE_INVALID)) {
        const dbus_int32_t at = position(first);
        if (!has(BridgeFault::insert_length)) {
            if (at == first) return pass();
            return pass_with(gate, connection, call, DBUS_TYPE_INT32, &at, DBUS_TYPE_STRING, &text,
                             DBUS_TYPE_INT32, &second, DBUS_TYPE_INVALID);
        }
        // Qt 6.4 to 6.8: the bridge takes the length for UTF-16 units and pads the text to it
        // with what follows in memory; AT-SPI means bytes, -1 for the whole text. The text is
        // cut here as AT-SPI says, and its length given in the units the bridge counts.
        const AtspiInsertion insertion = atspi_insertion(text, second);
        const char* inserted = insertion.text.c_str();
        const dbus_int32_t units = insertion.units;
        return pass_with(gate, connection, call, DBUS_TYPE_INT32, &at, DBUS_TYPE_STRING, &inserted,
                         DBUS_TYPE_INT32, &units, DBUS_TYPE_INVALID);
    }
    if (member == "PasteText" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INVALID)) {
        const dbus_int32_t at = position(first);
        if (at == first) return pass();
        return pass_with(gate, connection, call, DBUS_TYPE_INT32, &at, DBUS_TYPE_INVALID);
    }
    if ((member == "CopyText" || member == "CutText" || member == "DeleteText") &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INT32, &second,
                              DBUS_TYPE_INVALID)) {
        const dbus_int32_t start = std::max(first, 0);
        const dbus_int32_t end = second == -1 ? -1 : std::max(second, start);
        if (start == first && end == second) return pass();
        return pass_with(gate, connection, call, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end,
                         DBUS_TYPE_INVALID);
    }
    return pass();
}

DBusHandlerResult decide(const Gate& gate, DBusConnection* connection, DBusMessage* call,
                         const Verdict& verdict) {
    if (verdict.kind == Verdict::refuse) {
        return refuse_call(connection, call, verdict.error, verdict.text);
    }
    return act(gate, connection, call);
}

void forget(const Held& call) {
    dbus_message_unref(call.call);
    dbus_connection_unref(call.connection);
}

// The question about `serial` has had no answer in time: the call it was for is refused, and
// the calls after it go on.
void give_up(dbus_uint32_t serial) {
    std::optional<Held> waiting;
    {
        const std::lock_guard lock(state_mutex);
        if (!question || question->serial != serial) return;
        unanswered.push_back(serial);
        question.reset();
        if (!held.empty() && held.front().asked) {
            waiting = held.front();
            held.pop_front();
        }
    }
    if (waiting) {
        refuse_call(waiting->connection, waiting->call, DBUS_ERROR_FAILED,
                    "the object did not describe itself in time");
        forget(*waiting);
    }
    release();
}

// Asks the bridge what the object `about` calls declares, through Qt's own filter; the answer
// comes back through dbus_connection_send. On the D-Bus thread.
void ask(const Held& about) {
    const char* own_name = dbus_bus_get_unique_name(about.connection);
    DBusMessage* introspect = own_name != nullptr ? dbus_message_new_method_call(
                                                        own_name, dbus_message_get_path(about.call),
                                                        DBUS_INTERFACE_INTROSPECTABLE, "Introspect")
                                                  : nullptr;
    dbus_uint32_t serial = 0;
    if (introspect != nullptr) {
        dbus_message_set_sender(introspect, own_name);
        const std::lock_guard lock(state_mutex);
        serial = next_serial++;
        question = Question{about.connection, serial};
    }
    if (introspect == nullptr) {
        // No question can be asked: the call is judged with what is known.
        on_dbus_thread([] {
            std::optional<Held> waiting;
            {
                const std::lock_guard lock(state_mutex);
                if (held.empty() || question) return;
                waiting = held.front();
                held.pop_front();
            }
            refuse_call(waiting->connection, waiting->call, DBUS_ERROR_FAILED,
                        "the object cannot be described");
            forget(*waiting);
            release();
        });
        return;
    }
    dbus_message_set_serial(introspect, serial);
    dbus_thread_context.load()->give_up_later(serial);
    const DBusHandlerResult taken =
        about.gate->function(about.connection, introspect, about.gate->data);
    dbus_message_unref(introspect);
    if (taken != DBUS_HANDLER_RESULT_HANDLED) give_up(serial);
}

// Judges the held calls in order, as far as the declarations known allow; asks about the
// object of the first that needs more. On the D-Bus thread.
void release() {
    for (;;) {
        Held next{};
        {
            const std::lock_guard lock(state_mutex);
            if (held.empty() || question || editing) return;
            next = held.front();
        }
        const Verdict verdict = examine(next.call, next.asked);
        if (verdict.kind == Verdict::wait) {
            {
                const std::lock_guard lock(state_mutex);
                held.front().asked = true;
            }
            ask(next);
            return;
        }
        {
            const std::lock_guard lock(state_mutex);
            held.pop_front();
        }
        decide(*next.gate, next.connection, next.call, verdict);
        forget(next);
    }
}

// `message` is the bridge's answer to the gate's own question: learnt from, and kept off the
// bus.
bool answers_question(DBusConnection* connection, DBusMessage* message) {
    const int type = dbus_message_get_type(message);
    if (type != DBUS_MESSAGE_TYPE_METHOD_RETURN && type != DBUS_MESSAGE_TYPE_ERROR) return false;
    const dbus_uint32_t serial = dbus_message_get_reply_serial(message);
    const char* destination = dbus_message_get_destination(message);
    const char* own_name = dbus_bus_get_unique_name(connection);
    if (destination == nullptr || own_name == nullptr || std::strcmp(destination, own_name) != 0) {
        return false;  // the gate's questions carry the program's own name as their sender
    }
    bool current = false;
    {
        const std::lock_guard lock(state_mutex);
        current = question && question->serial == serial && question->connection == connection;
        const bool late =
            !current && std::find(unanswered.begin(), unanswered.end(), serial) != unanswered.end();
        if (!current && !late) return false;
        if (late) std::erase(unanswered, serial);
    }
    const char* xml = nullptr;
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID)) {
        learn(xml);
    }
    if (current) {
        {
            const std::lock_guard lock(state_mutex);
            if (question && question->serial == serial) question.reset();
        }
        // Not from inside Qt's sending: the held calls go on from the D-Bus thread's loop.
        on_dbus_thread(release);
    }
    return true;
}

DBusHandlerResult gate_filter(DBusConnection* connection, DBusMessage* call, void* data) {
    Gate& gate = *static_cast<Gate*>(data);
    const char* path = dbus_message_get_path(call);
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL || path == nullptr ||
        std::strncmp(path, accessible_path, sizeof accessible_path - 1) != 0 ||
        dbus_message_get_member(call) == nullptr) {
        return gate.function(connection, call, gate.data);
    }
    if (dbus_thread_context.load() == nullptr) {
        // Made here, on the D-Bus thread, and kept for the program's life.
        auto* context = new DBusThreadContext;
        DBusThreadContext* none = nullptr;
        if (!dbus_thread_context.compare_exchange_strong(none, context)) delete context;
    }
    const auto hold = [&](bool asked) {
        dbus_connection_ref(connection);
        dbus_message_ref(call);
        held.push_back({connection, call, &gate, asked});
    };
    {
        // Calls after a held one wait behind it: the bridge sees every call in its order.
        const std::lock_guard lock(state_mutex);
        if (!held.empty() || question || editing) {
            hold(false);
            return DBUS_HANDLER_RESULT_HANDLED;
        }
    }
    const Verdict verdict = examine(call, false);
    if (verdict.kind != Verdict::wait) return decide(gate, connection, call, verdict);
    {
        const std::lock_guard lock(state_mutex);
        hold(true);
    }
    ask(Held{connection, call, &gate, true});
    return DBUS_HANDLER_RESULT_HANDLED;
}

void free_gate(void* data) {
    auto* gate = static_cast<Gate*>(data);
    if (gate->free_data != nullptr) gate->free_data(gate->data);
    std::vector<Held> dropped;
    {
        // The connection is closing: its held calls will get no answer from anyone.
        const std::lock_guard lock(state_mutex);
        for (auto it = held.begin(); it != held.end();) {
            if (it->gate == gate) {
                dropped.push_back(*it);
                it = held.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Held& call : dropped) forget(call);
    const std::lock_guard lock(gates_mutex);
    std::erase(gates, gate);
    delete gate;
}

}  // namespace

// Qt's D-Bus module hands every message to the filters it installs here, and the gate stands
// in front of them.
extern "C" dbus_bool_t dbus_connection_add_filter(DBusConnection* connection,
                                                  DBusHandleMessageFunction function,
                                                  void* user_data,
                                                  DBusFreeFunction free_data_function) {
    static const auto add =
        libdbus<decltype(&dbus_connection_add_filter)>("dbus_connection_add_filter");
    if (add == nullptr) return FALSE;
    auto* gate = new Gate{function, user_data, free_data_function};
    {
        const std::lock_guard lock(gates_mutex);
        gates.push_back(gate);
    }
    if (add(connection, gate_filter, gate, free_gate) == 0) {
        // Not installed: nothing to free but the gate itself.
        gate->free_data = nullptr;
        free_gate(gate);
        return FALSE;
    }
    return TRUE;
}

extern "C" void dbus_connection_remove_filter(DBusConnection* connection,
                                              DBusHandleMessageFunction function, void* user_data) {
    static const auto remove =
        libdbus<decltype(&dbus_connection_remove_filter)>("dbus_connection_remove_filter");
    if (remove == nullptr) return;
    Gate* found = nullptr;
    {
        const std::lock_guard lock(gates_mutex);
        for (Gate* gate : gates) {
            if (gate->function == function && gate->data == user_data) found = gate;
        }
    }
    if (found != nullptr) {
        remove(connection, gate_filter, found);
    } else {
        remove(connection, function, user_data);
    }
}

// Everything Qt's D-Bus module sends passes here: the bridge's answer to the gate's own
// question is taken out, the rest goes on to libdbus.
extern "C" dbus_bool_t dbus_connection_send(DBusConnection* connection, DBusMessage* message,
                                            dbus_uint32_t* client_serial) {
    static const auto send = libdbus<decltype(&dbus_connection_send)>("dbus_connection_send");
    if (answers_question(connection, message)) {
        if (client_serial != nullptr) *client_serial = dbus_message_get_serial(message);
        return TRUE;
    }
    return send != nullptr && send(connection, message, client_serial) != 0 ? TRUE : FALSE;
}
