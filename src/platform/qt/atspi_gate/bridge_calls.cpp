// The gate's verdicts and rules carried out on the D-Bus messages: a call read into plain data
// for them (call_verdict.h, bridge_rules.h), refused, answered here, passed on to the bridge as
// it is or with its arguments put right.

#include <cstdarg>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/qt/atspi_gate/bridge_rules.h"
#include "platform/qt/atspi_gate/gate.h"
#include "platform/qt/atspi_gate/introspection.h"
#include "platform/qt/controls/qt_version.h"

static_assert(std::string_view(dbus_name::introspectable) == DBUS_INTERFACE_INTROSPECTABLE);
static_assert(std::string_view(dbus_name::properties) == DBUS_INTERFACE_PROPERTIES);
static_assert(std::string_view(dbus_name::access_denied) == DBUS_ERROR_ACCESS_DENIED);
static_assert(std::string_view(dbus_name::failed) == DBUS_ERROR_FAILED);
static_assert(std::string_view(dbus_name::invalid_args) == DBUS_ERROR_INVALID_ARGS);
static_assert(std::string_view(dbus_name::not_supported) == DBUS_ERROR_NOT_SUPPORTED);
static_assert(std::string_view(dbus_name::property_read_only) == DBUS_ERROR_PROPERTY_READ_ONLY);
static_assert(std::string_view(dbus_name::unknown_interface) == DBUS_ERROR_UNKNOWN_INTERFACE);
static_assert(std::string_view(dbus_name::unknown_method) == DBUS_ERROR_UNKNOWN_METHOD);
static_assert(std::string_view(dbus_name::unknown_property) == DBUS_ERROR_UNKNOWN_PROPERTY);

namespace {

// What the bridge has declared so far, learnt on the main thread, judged by on the D-Bus one.
std::mutex declarations_mutex;
Declarations declared;

// The next argument of `arguments` where it is a string, else "".
std::string_view string_argument(DBusMessageIter* arguments) {
    const char* value = "";
    if (dbus_message_iter_get_arg_type(arguments) == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(arguments, &value);
    }
    return value;
}

BridgeCall read_call(DBusMessage* call) {
    BridgeCall read;
    const char* interface = dbus_message_get_interface(call);
    if (interface != nullptr) read.interface = interface;
    read.member = dbus_message_get_member(call);
    read.signature = dbus_message_get_signature(call);
    if (read.interface != dbus_name::properties || (read.member != "Get" && read.member != "Set")) {
        return read;
    }
    DBusMessageIter arguments;
    if (!dbus_message_iter_init(call, &arguments)) return read;
    read.property_interface = string_argument(&arguments);
    if (!dbus_message_iter_next(&arguments)) return read;
    read.property_name = string_argument(&arguments);
    if (read.member != "Set" || !dbus_message_iter_next(&arguments) ||
        dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_VARIANT) {
        return read;
    }
    DBusMessageIter value;
    dbus_message_iter_recurse(&arguments, &value);
    char* type = dbus_message_iter_get_signature(&value);
    if (type != nullptr) read.value_type = type;
    dbus_free(type);
    return read;
}

// `call` with other arguments, for the bridge: the same sender and serial, so that its reply
// goes to the caller.
DBusHandlerResult pass_with(const QtFilter& filter, DBusConnection* connection, DBusMessage* call,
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
        appended ? filter.function(connection, copy, filter.data) : DBUS_HANDLER_RESULT_NEED_MEMORY;
    dbus_message_unref(copy);
    return result;
}

DBusHandlerResult answer_no_ranges(DBusConnection* connection, DBusMessage* call) {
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

// A call that matches the bridge's declarations: answered or put right where the bridge fails
// on it, passed on otherwise.
DBusHandlerResult act(const QtFilter& filter, DBusConnection* connection, DBusMessage* call) {
    const auto pass = [&] { return filter.function(connection, call, filter.data); };
    const BridgeRule rule = bridge_rule(read_call(call), gate_qt_version());
    dbus_int32_t first = 0;
    dbus_int32_t second = 0;
    dbus_uint32_t kind = 0;
    switch (rule.kind) {
        case BridgeRule::pass:
            return pass();
        case BridgeRule::refuse:
            return refuse_call(connection, call, rule.error, rule.text);
        case BridgeRule::answer_no_ranges:
            return answer_no_ranges(connection, call);
        case BridgeRule::answer_character:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
            if (dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INVALID)) {
                return answer_character(connection, call, first);
            }
#endif
            return pass();
        case BridgeRule::cut_extents: {
            if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INT32,
                                       &second, DBUS_TYPE_UINT32, &kind, DBUS_TYPE_INVALID)) {
                return pass();
            }
            const TextRange range = extents_range({first, second});
            if (range.start == first && range.end == second) return pass();
            return pass_with(filter, connection, call, DBUS_TYPE_INT32, &range.start,
                             DBUS_TYPE_INT32, &range.end, DBUS_TYPE_UINT32, &kind,
                             DBUS_TYPE_INVALID);
        }
        case BridgeRule::answer_write: {
            const DBusHandlerResult result = pass();
            if (dbus_message_get_no_reply(call)) return result;
            return answer(connection, dbus_message_new_method_return(call));
        }
        case BridgeRule::copy:
            return act_on_edit(filter, connection, call);
        case BridgeRule::edit:
            return ask_to_edit(filter, connection, call);
    }
    return pass();
}

}  // namespace

int gate_qt_version() {
    static const int running = running_qt_version();
    return running;
}

void learn(const char* xml) {
    Declarations found = read_introspection(xml);
    const std::lock_guard lock(declarations_mutex);
    learn_interfaces(declared, std::move(found));
}

Verdict examine(DBusMessage* call, bool asked) {
    const BridgeCall read = read_call(call);
    const std::lock_guard lock(declarations_mutex);
    return judge_call(read, declared, asked, gate_qt_version());
}

DBusHandlerResult decide(const QtFilter& filter, DBusConnection* connection, DBusMessage* call,
                         const Verdict& verdict) {
    if (verdict.kind == Verdict::refuse) {
        return refuse_call(connection, call, verdict.error, verdict.text);
    }
    return act(filter, connection, call);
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

DBusHandlerResult act_on_edit(const QtFilter& filter, DBusConnection* connection,
                              DBusMessage* call) {
    const auto pass = [&] { return filter.function(connection, call, filter.data); };
    const std::string_view member(dbus_message_get_member(call));
    dbus_int32_t first = 0;
    dbus_int32_t second = 0;
    const char* text = nullptr;
    // CopyText comes here from any text, the other edits only on an entry whose text can be
    // edited, as the main thread told (ask_to_edit): on a label, a button or the error box's
    // details they have been refused. Qt 6.4 to 6.8: the bridge copies from an object without
    // editable text (a label, a button) out of a copy of its text, which takes a reversed range
    // for a negative length and crashes on it. The offsets are put in the text's reach first,
    // as the program's own entries read them (bridge_rules.h), so that every text reads them
    // alike.
    if (member == "InsertText" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_STRING, &text,
                              DBUS_TYPE_INT32, &second, DBUS_TYPE_INVALID)) {
        const auto insertion = bridge_insertion(first, text, second, gate_qt_version());
        if (!insertion) return pass();
        const char* inserted = insertion->text.c_str();
        return pass_with(filter, connection, call, DBUS_TYPE_INT32, &insertion->offset,
                         DBUS_TYPE_STRING, &inserted, DBUS_TYPE_INT32, &insertion->length,
                         DBUS_TYPE_INVALID);
    }
    if (member == "PasteText" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INVALID)) {
        const dbus_int32_t at = edit_offset(first);
        if (at == first) return pass();
        return pass_with(filter, connection, call, DBUS_TYPE_INT32, &at, DBUS_TYPE_INVALID);
    }
    if ((member == "CopyText" || member == "CutText" || member == "DeleteText") &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INT32, &second,
                              DBUS_TYPE_INVALID)) {
        const TextRange range = edit_range({first, second});
        if (range.start == first && range.end == second) return pass();
        return pass_with(filter, connection, call, DBUS_TYPE_INT32, &range.start, DBUS_TYPE_INT32,
                         &range.end, DBUS_TYPE_INVALID);
    }
    return pass();
}
