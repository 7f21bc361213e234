// The gate in front of Qt 6.4's AT-SPI bridge: every call an assistive-technology client makes
// on the program's accessible objects passes it before the bridge sees it, and the calls that
// would crash, hang or corrupt the bridge are answered or put right here. Qt 6.4 fails on:
//
// - a call with fewer arguments than the bridge reads (it reads them unchecked): Properties.GetAll
//   on any object, Value.SetCurrentValue called as a method (the bridge expects the property
//   write), any method called with a short signature. These get an error.
// - Text.GetRangeExtents: the bridge measures every offset of the range, 2^31 of them for a
//   range from INT_MIN, and never ends for one up to INT_MAX. The range is cut to what a text
//   of this program can hold, which gives the same answer.
// - Text.GetBoundedRanges: its reply type is not registered, so it is never answered. Answered
//   here with no ranges, as the bridge means to.
// - Text.GetCharacterAtOffset: the bridge answers the first UTF-8 byte of the character, as a
//   signed number. Answered here with the character's code point, from the text interface.
// - EditableText.InsertText: the bridge takes the length for UTF-16 units and pads the text to
//   it with uninitialised memory; AT-SPI means bytes, -1 for the whole text. The text is cut
//   here as AT-SPI says, and its length given in the units the bridge counts.
// - EditableText on an object without editable text (a label, a button): the bridge edits a
//   copy of its text with the client's offsets unchecked, and crashes on a reversed range or
//   an offset far out. The offsets are put in reach first, as the entries read them.
//
// It works by wrapping the message filters Qt's D-Bus module installs with libdbus: the
// executable exports its own dbus_connection_add_filter, which the dynamic linker gives Qt's
// D-Bus module in place of libdbus's. Linux only; part of the program, not of its tests.

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/qt/accessibility/text_boundaries.h"

namespace {

// More characters than any text of this program holds: an entry holds at most 32,767 UTF-16
// units, and the error box quotes one entry.
constexpr dbus_int32_t longest_text = 65536;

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

// The arguments the bridge reads, by method; a call with other arguments gets an error.
struct Method {
    std::string_view interface;
    std::string_view member;
    std::string_view signature;
};
constexpr Method methods[] = {
    {DBUS_INTERFACE_PROPERTIES, "Get", "ss"},
    {DBUS_INTERFACE_PROPERTIES, "Set", "ssv"},
    {"org.a11y.atspi.Accessible", "GetChildAtIndex", "i"},
    {"org.a11y.atspi.Action", "DoAction", "i"},
    {"org.a11y.atspi.Action", "GetName", "i"},
    {"org.a11y.atspi.Action", "GetDescription", "i"},
    {"org.a11y.atspi.Action", "GetKeyBinding", "i"},
    {"org.a11y.atspi.Action", "GetLocalizedName", "i"},
    {"org.a11y.atspi.Application", "GetLocale", "u"},
    {"org.a11y.atspi.Component", "Contains", "iiu"},
    {"org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu"},
    {"org.a11y.atspi.Component", "GetExtents", "u"},
    {"org.a11y.atspi.Component", "GetPosition", "u"},
    {"org.a11y.atspi.Component", "SetExtents", "iiiiu"},
    {"org.a11y.atspi.Component", "SetPosition", "iiu"},
    {"org.a11y.atspi.Component", "SetSize", "ii"},
    {"org.a11y.atspi.Text", "GetText", "ii"},
    {"org.a11y.atspi.Text", "GetTextAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextBeforeOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAfterOffset", "iu"},
    {"org.a11y.atspi.Text", "GetCharacterAtOffset", "i"},
    {"org.a11y.atspi.Text", "GetCharacterExtents", "iu"},
    {"org.a11y.atspi.Text", "GetRangeExtents", "iiu"},
    {"org.a11y.atspi.Text", "GetOffsetAtPoint", "iiu"},
    {"org.a11y.atspi.Text", "GetBoundedRanges", "iiiiuuu"},
    {"org.a11y.atspi.Text", "GetSelection", "i"},
    {"org.a11y.atspi.Text", "AddSelection", "ii"},
    {"org.a11y.atspi.Text", "RemoveSelection", "i"},
    {"org.a11y.atspi.Text", "SetSelection", "iii"},
    {"org.a11y.atspi.Text", "SetCaretOffset", "i"},
    {"org.a11y.atspi.Text", "GetAttributes", "i"},
    {"org.a11y.atspi.Text", "GetAttributeRun", "ib"},
    {"org.a11y.atspi.Text", "GetAttributeValue", "is"},
    {"org.a11y.atspi.EditableText", "SetTextContents", "s"},
    {"org.a11y.atspi.EditableText", "InsertText", "isi"},
    {"org.a11y.atspi.EditableText", "CopyText", "ii"},
    {"org.a11y.atspi.EditableText", "CutText", "ii"},
    {"org.a11y.atspi.EditableText", "DeleteText", "ii"},
    {"org.a11y.atspi.EditableText", "PasteText", "i"},
    {"org.a11y.atspi.Table", "GetAccessibleAt", "ii"},
    {"org.a11y.atspi.Table", "GetIndexAt", "ii"},
    {"org.a11y.atspi.Table", "GetRowAtIndex", "i"},
    {"org.a11y.atspi.Table", "GetColumnAtIndex", "i"},
    {"org.a11y.atspi.Table", "GetRowDescription", "i"},
    {"org.a11y.atspi.Table", "GetColumnDescription", "i"},
    {"org.a11y.atspi.Table", "GetRowExtentAt", "ii"},
    {"org.a11y.atspi.Table", "GetColumnExtentAt", "ii"},
    {"org.a11y.atspi.Table", "GetRowHeader", "i"},
    {"org.a11y.atspi.Table", "GetColumnHeader", "i"},
    {"org.a11y.atspi.Table", "IsRowSelected", "i"},
    {"org.a11y.atspi.Table", "IsColumnSelected", "i"},
    {"org.a11y.atspi.Table", "IsSelected", "ii"},
    {"org.a11y.atspi.Table", "AddRowSelection", "i"},
    {"org.a11y.atspi.Table", "AddColumnSelection", "i"},
    {"org.a11y.atspi.Table", "RemoveRowSelection", "i"},
    {"org.a11y.atspi.Table", "RemoveColumnSelection", "i"},
    {"org.a11y.atspi.Table", "GetRowColumnExtentsAtIndex", "i"},
};

DBusHandlerResult answer(DBusConnection* connection, DBusMessage* reply) {
    if (reply != nullptr) {
        dbus_connection_send(connection, reply, nullptr);
        dbus_message_unref(reply);
    }
    return DBUS_HANDLER_RESULT_HANDLED;
}

DBusHandlerResult refuse(DBusConnection* connection, DBusMessage* call, const char* error,
                         const char* text) {
    return answer(connection, dbus_message_new_error(call, error, text));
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
// there once it is delivered, and the answer goes out then.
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
            dbus_message_append_args(reply, DBUS_TYPE_INT32, &character, DBUS_TYPE_INVALID)) {
            answer(connection_, reply);
        } else if (reply != nullptr) {
            dbus_message_unref(reply);
        }
        dbus_message_unref(call_);
        dbus_connection_unref(connection_);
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
        return refuse(connection, call, DBUS_ERROR_FAILED, "the program is ending");
    }
    QCoreApplication::postEvent(application, new CharacterQuestion(connection, call, offset));
    return DBUS_HANDLER_RESULT_HANDLED;
}

DBusHandlerResult gate_filter(DBusConnection* connection, DBusMessage* call, void* data) {
    const Gate& gate = *static_cast<const Gate*>(data);
    const auto pass = [&] { return gate.function(connection, call, gate.data); };
    const char* path = dbus_message_get_path(call);
    const char* interface_name = dbus_message_get_interface(call);
    const char* member_name = dbus_message_get_member(call);
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL || path == nullptr ||
        std::strncmp(path, accessible_path, sizeof accessible_path - 1) != 0 ||
        interface_name == nullptr || member_name == nullptr) {
        return pass();
    }
    const std::string_view interface(interface_name);
    const std::string_view member(member_name);
    const std::string_view signature(dbus_message_get_signature(call));
    for (const Method& method : methods) {
        if (interface == method.interface && member == method.member &&
            signature != method.signature) {
            return refuse(connection, call, DBUS_ERROR_INVALID_ARGS, "wrong arguments");
        }
    }
    if (interface == DBUS_INTERFACE_PROPERTIES && member == "GetAll") {
        return refuse(connection, call, DBUS_ERROR_NOT_SUPPORTED, "ask for each property");
    }
    if (interface == "org.a11y.atspi.Value" && member == "SetCurrentValue") {
        return refuse(connection, call, DBUS_ERROR_UNKNOWN_METHOD,
                      "CurrentValue is a property: set it through org.freedesktop.DBus.Properties");
    }
    dbus_int32_t first = 0;
    dbus_int32_t second = 0;
    dbus_uint32_t kind = 0;
    const char* text = nullptr;
    if (interface == text_interface && member == "GetBoundedRanges") {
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
    if (interface == text_interface && member == "GetCharacterAtOffset" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INVALID)) {
        return answer_character(connection, call, first);
    }
    if (interface == text_interface && member == "GetRangeExtents" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_INT32, &second,
                              DBUS_TYPE_UINT32, &kind, DBUS_TYPE_INVALID)) {
        // Offsets outside the text have no box: the range cut to the text's reach is the same.
        const dbus_int32_t start = std::max(first, -1);
        const dbus_int32_t end = second == -1 ? -1 : std::min(second, longest_text);
        if (start == first && end == second) return pass();
        return pass_with(gate, connection, call, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end,
                         DBUS_TYPE_UINT32, &kind, DBUS_TYPE_INVALID);
    }
    if (interface != editable_interface) return pass();
    // An object without editable text gets Qt's own edit of a copy of its text, which takes a
    // reversed range for a negative length and an offset far past the end for a size to grow
    // to. The offsets are put in the text's reach first, as the program's own entries read
    // them: a negative start is the start, a reversed range is empty, and an insertion before
    // the start goes to the start, past any text's reach to the end.
    const auto position = [](dbus_int32_t offset) {
        return offset < -1 ? 0 : offset > longest_text ? -1 : offset;
    };
    if (member == "InsertText" &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &first, DBUS_TYPE_STRING, &text,
                              DBUS_TYPE_INT32, &second, DBUS_TYPE_INVALID)) {
        const dbus_int32_t at = position(first);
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

void free_gate(void* data) {
    auto* gate = static_cast<Gate*>(data);
    if (gate->free_data != nullptr) gate->free_data(gate->data);
    const std::lock_guard lock(gates_mutex);
    std::erase(gates, gate);
    delete gate;
}

template <typename Function>
Function libdbus(const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<Function>(dlvsym(RTLD_NEXT, name, "LIBDBUS_1_3"));
}

}  // namespace

// Qt 6.4: the AT-SPI bridge fails on the calls listed at the top. Qt's D-Bus module hands
// every message to the filters it installs here, and the gate stands in front of them.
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
