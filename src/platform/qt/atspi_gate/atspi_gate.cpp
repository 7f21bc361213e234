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
//
// Its parts: what the bridge declares (introspection.h), the verdict on a call
// (call_verdict.h) and the rules for Qt's faults (bridge_rules.h), all plain data; the held
// calls in their order (hold_queue.h). The D-Bus side carries them out: this file, libdbus's
// entry points; bridge_calls.cpp, the calls read, refused, answered or put right;
// main_thread.cpp and dbus_thread.cpp, the work carried between the threads.

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/qt/accessibility/accessible_factories.h"
#include "platform/qt/atspi_gate/atspi_bridge_faults.h"
#include "platform/qt/atspi_gate/gate.h"
#include "platform/qt/atspi_gate/hold_queue.h"
#include "platform/qt/atspi_gate/window_activations.h"

namespace {

constexpr char accessible_path[] = "/org/a11y/atspi/accessible";

std::mutex filters_mutex;
std::vector<QtFilter*> filters;

template <typename Function>
Function libdbus(const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<Function>(dlvsym(RTLD_NEXT, name, "LIBDBUS_1_3"));
}

// The hold queue's hands on D-Bus and Qt's threads.
struct DBusPort {
    using Call = GateCall;

    Verdict judge(const GateCall& call, bool asked) { return examine(call.message, asked); }
    void decide(const GateCall& call, const Verdict& verdict) {
        ::decide(*call.filter, call.connection, call.message, verdict);
    }
    void keep(const GateCall& call) {
        dbus_connection_ref(call.connection);
        dbus_message_ref(call.message);
    }
    void forget(const GateCall& call) {
        dbus_message_unref(call.message);
        dbus_connection_unref(call.connection);
    }
    // Asks the bridge what the object `about` calls declares, through Qt's own filter; the
    // answer comes back through dbus_connection_send.
    QuestionSent ask(const GateCall& about, const std::function<std::uint32_t()>& open) {
        const char* own_name = dbus_bus_get_unique_name(about.connection);
        DBusMessage* introspect =
            own_name != nullptr
                ? dbus_message_new_method_call(own_name, dbus_message_get_path(about.message),
                                               DBUS_INTERFACE_INTROSPECTABLE, "Introspect")
                : nullptr;
        if (introspect == nullptr) return QuestionSent::impossible;
        dbus_message_set_sender(introspect, own_name);
        dbus_message_set_serial(introspect, open());
        const DBusHandlerResult taken =
            about.filter->function(about.connection, introspect, about.filter->data);
        dbus_message_unref(introspect);
        return taken == DBUS_HANDLER_RESULT_HANDLED ? QuestionSent::taken : QuestionSent::not_taken;
    }
    void later(std::function<void()> work) { on_dbus_thread(std::move(work)); }
    void after(int milliseconds, std::function<void()> work) {
        on_dbus_thread_after(milliseconds, std::move(work));
    }
};

DBusPort port;
HoldQueue<DBusPort> queue{port};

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
    const AnswerIs answer_is = queue.claim_answer(serial, connection);
    if (answer_is == AnswerIs::not_ours) return false;
    const char* xml = nullptr;
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID)) {
        learn(xml);
    }
    if (answer_is == AnswerIs::current) queue.close_question(serial);
    return true;
}

DBusHandlerResult gate_filter(DBusConnection* connection, DBusMessage* call, void* data) {
    const QtFilter& filter = *static_cast<QtFilter*>(data);
    const char* path = dbus_message_get_path(call);
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL || path == nullptr ||
        std::strncmp(path, accessible_path, sizeof accessible_path - 1) != 0 ||
        dbus_message_get_member(call) == nullptr) {
        return filter.function(connection, call, filter.data);
    }
    start_dbus_thread_context();
    const GateCall held{connection, call, &filter};
    // Calls after a held one wait behind it: the bridge sees every call in its order.
    if (queue.hold_if_busy(held)) return DBUS_HANDLER_RESULT_HANDLED;
    const Verdict verdict = examine(call, false);
    if (verdict.kind != Verdict::wait) return decide(filter, connection, call, verdict);
    queue.hold_and_ask(held);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// `message` is a signal of the bridge repeating a window's activation while a popup menu has
// the keyboard (window_activations.h), on a Qt with that fault.
bool repeats_activation(DBusMessage* message) {
    static const bool faulty = bridge_has(BridgeFault::window_activated_again, gate_qt_version());
    if (!faulty || dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL) return false;
    const char* interface = dbus_message_get_interface(message);
    const char* member = dbus_message_get_member(message);
    const char* path = dbus_message_get_path(message);
    if (interface == nullptr || member == nullptr || path == nullptr) return false;
    const char* state = "";
    dbus_int32_t value = 0;
    DBusMessageIter arguments;
    if (dbus_message_iter_init(message, &arguments) &&
        dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(&arguments, &state);
        if (dbus_message_iter_next(&arguments) &&
            dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_INT32) {
            dbus_message_iter_get_basic(&arguments, &value);
        }
    }
    const auto reported = activation_reported(interface, member, state, value);
    if (!reported) return false;
    static std::mutex mutex;
    static WindowActivations activations;
    const std::lock_guard lock(mutex);
    return !activations.goes_out(path, *reported, popup_menu_open());
}

void free_filter(void* data) {
    auto* filter = static_cast<QtFilter*>(data);
    if (filter->free_data != nullptr) filter->free_data(filter->data);
    // The connection is closing: its held calls will get no answer from anyone.
    queue.drop_if([filter](const GateCall& call) { return call.filter == filter; });
    const std::lock_guard lock(filters_mutex);
    std::erase(filters, filter);
    delete filter;
}

}  // namespace

dbus_bool_t send_now(DBusConnection* connection, DBusMessage* message) {
    static const auto send = libdbus<decltype(&dbus_connection_send)>("dbus_connection_send");
    return send != nullptr && send(connection, message, nullptr) != 0;
}

void begin_edit() {
    queue.begin_edit();
}

void end_edit() {
    queue.end_edit();
}

// Qt's D-Bus module hands every message to the filters it installs here, and the gate stands
// in front of them.
extern "C" dbus_bool_t dbus_connection_add_filter(DBusConnection* connection,
                                                  DBusHandleMessageFunction function,
                                                  void* user_data,
                                                  DBusFreeFunction free_data_function) {
    static const auto add =
        libdbus<decltype(&dbus_connection_add_filter)>("dbus_connection_add_filter");
    if (add == nullptr) return FALSE;
    auto* filter = new QtFilter{function, user_data, free_data_function};
    {
        const std::lock_guard lock(filters_mutex);
        filters.push_back(filter);
    }
    if (add(connection, gate_filter, filter, free_filter) == 0) {
        // Not installed: nothing to free but the gate's own record of it.
        filter->free_data = nullptr;
        free_filter(filter);
        return FALSE;
    }
    return TRUE;
}

extern "C" void dbus_connection_remove_filter(DBusConnection* connection,
                                              DBusHandleMessageFunction function, void* user_data) {
    static const auto remove =
        libdbus<decltype(&dbus_connection_remove_filter)>("dbus_connection_remove_filter");
    if (remove == nullptr) return;
    QtFilter* found = nullptr;
    {
        const std::lock_guard lock(filters_mutex);
        for (QtFilter* filter : filters) {
            if (filter->function == function && filter->data == user_data) found = filter;
        }
    }
    if (found != nullptr) {
        remove(connection, gate_filter, found);
    } else {
        remove(connection, function, user_data);
    }
}

// Everything Qt's D-Bus module sends passes here: the bridge's answer to the gate's own
// question is taken out, and so is a report of a window's activation that is no news (where
// the running Qt has the fault window_activated_again); the rest goes on to libdbus.
extern "C" dbus_bool_t dbus_connection_send(DBusConnection* connection, DBusMessage* message,
                                            dbus_uint32_t* client_serial) {
    static const auto send = libdbus<decltype(&dbus_connection_send)>("dbus_connection_send");
    if (answers_question(connection, message) || repeats_activation(message)) {
        if (client_serial != nullptr) *client_serial = dbus_message_get_serial(message);
        return TRUE;
    }
    return send != nullptr && send(connection, message, client_serial) != 0 ? TRUE : FALSE;
}
