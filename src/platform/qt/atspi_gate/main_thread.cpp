// The gate's round trips to the main thread, where the accessible objects live: whether an
// edit's object can be edited, and (Qt 6.4) the character at an offset. Each question goes as
// a posted event, which the application deletes once it is delivered; its answer is carried
// out from the D-Bus thread.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QString>

#include "platform/qt/atspi_gate/gate.h"

namespace {

// The accessible object `call` is addressed to, or none. On the main thread.
QAccessibleInterface* addressed(DBusMessage* call) {
    const QString path = QString::fromUtf8(dbus_message_get_path(call));
    const QAccessible::Id id = path.section(u'/', -1).toUInt();
    return id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
}

// Whether the object `call` is addressed to holds a text that can be edited. On the main thread.
bool editable(DBusMessage* call) {
    QAccessibleInterface* accessible = addressed(call);
    return accessible != nullptr && accessible->isValid() &&
           accessible->editableTextInterface() != nullptr && !accessible->state().readOnly;
}

// An edit, carried to the main thread to learn whether its object may be edited: a read-only
// text (the error box's details, a label, a button) refuses it with an error and stays as it
// is. It goes on from the D-Bus thread, where the bridge gets it or the error goes out.
class EditQuestion : public QEvent {
public:
    EditQuestion(const QtFilter& filter, DBusConnection* connection, DBusMessage* call)
        : QEvent(QEvent::User), filter_(filter), connection_(connection), call_(call) {
        dbus_connection_ref(connection_);
        dbus_message_ref(call_);
    }
    ~EditQuestion() override {
        const bool allowed = editable(call_);
        const QtFilter* filter = &filter_;
        DBusConnection* connection = connection_;
        DBusMessage* call = call_;
        on_dbus_thread([filter, connection, call, allowed] {
            if (allowed) {
                act_on_edit(*filter, connection, call);
            } else {
                refuse_call(connection, call, DBUS_ERROR_ACCESS_DENIED, "the text is read-only");
            }
            dbus_message_unref(call);
            dbus_connection_unref(connection);
            end_edit();
        });
    }
    EditQuestion(const EditQuestion&) = delete;
    EditQuestion& operator=(const EditQuestion&) = delete;
    EditQuestion(EditQuestion&&) = delete;
    EditQuestion& operator=(EditQuestion&&) = delete;

private:
    const QtFilter& filter_;
    DBusConnection* connection_;
    DBusMessage* call_;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The code point at `offset` of the text of the object `call` is addressed to, 0 where there is
// none. On the main thread.
dbus_int32_t character_at(DBusMessage* call, dbus_int32_t offset) {
    QAccessibleInterface* accessible = addressed(call);
    QAccessibleTextInterface* text = accessible != nullptr ? accessible->textInterface() : nullptr;
    if (text == nullptr || offset < 0 || offset >= text->characterCount()) return 0;
    const QList<uint> characters = text->text(offset, offset + 1).toUcs4();
    return characters.isEmpty() ? 0 : static_cast<dbus_int32_t>(characters.front());
}

// GetCharacterAtOffset, carried to the main thread: the answer goes out from the D-Bus thread.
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
#endif

}  // namespace

DBusHandlerResult ask_to_edit(const QtFilter& filter, DBusConnection* connection,
                              DBusMessage* call) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return refuse_call(connection, call, DBUS_ERROR_FAILED, "the program is ending");
    }
    // The calls after it wait, so that the bridge still sees every call in its order.
    begin_edit();
    QCoreApplication::postEvent(application, new EditQuestion(filter, connection, call));
    return DBUS_HANDLER_RESULT_HANDLED;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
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
