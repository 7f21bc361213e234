#pragma once

// What the gate's D-Bus side shares between its files (atspi_gate.cpp tells how the gate
// works): the calls as libdbus hands them over, their verdicts and rules carried out
// (bridge_calls.cpp), the round trips to the main thread (main_thread.cpp) and the work
// carried to Qt's D-Bus thread (dbus_thread.cpp).

#include <dbus/dbus.h>

#include <QtGlobal>
#include <functional>

#include "platform/qt/atspi_gate/call_verdict.h"

// The filter Qt installed, which the gate passes messages on to.
struct QtFilter {
    DBusHandleMessageFunction function;
    void* data;
    DBusFreeFunction free_data;
};

// A client's call as the gate holds it, with the filter it came to.
struct GateCall {
    DBusConnection* connection;
    DBusMessage* message;
    const QtFilter* filter;
};

// The running Qt's version, as QT_VERSION_CHECK makes it.
int gate_qt_version();

// Sends `message` on `connection`, past the gate's own dbus_connection_send.
dbus_bool_t send_now(DBusConnection* connection, DBusMessage* message);

// Learns the interfaces the Introspect answer `xml` declares. From any thread.
void learn(const char* xml);
// The verdict on `call`, its object asked about before or not. From any thread.
Verdict examine(DBusMessage* call, bool asked);
// Carries `verdict` out: a refusal answers the call with its error, a pass acts on it.
DBusHandlerResult decide(const QtFilter& filter, DBusConnection* connection, DBusMessage* call,
                         const Verdict& verdict);

// Sends `reply`, where there is one, and takes it.
DBusHandlerResult answer(DBusConnection* connection, DBusMessage* reply);
DBusHandlerResult refuse_call(DBusConnection* connection, DBusMessage* call, const char* error,
                              const char* text);
// An edit of an object that takes edits, put right where the bridge fails on it.
DBusHandlerResult act_on_edit(const QtFilter& filter, DBusConnection* connection,
                              DBusMessage* call);

// The main thread asked whether the object of an edit can be edited; the calls after it wait
// until the answer has been carried out (end_edit).
DBusHandlerResult ask_to_edit(const QtFilter& filter, DBusConnection* connection,
                              DBusMessage* call);
void begin_edit();
void end_edit();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Answers GetCharacterAtOffset with the code point at `offset`, read on the main thread.
DBusHandlerResult answer_character(DBusConnection* connection, DBusMessage* call,
                                   dbus_int32_t offset);
#endif

// Made by the first filter call, on Qt's D-Bus thread, and kept for the program's life.
void start_dbus_thread_context();
// Runs `work` on the D-Bus thread's loop, later. From any thread.
void on_dbus_thread(std::function<void()> work);
// Runs `work` on the D-Bus thread after `milliseconds`. On the D-Bus thread.
void on_dbus_thread_after(int milliseconds, std::function<void()> work);
