// The gate's work on Qt's D-Bus thread, where the filters run: the held calls go on from its
// loop, not from inside Qt's sending, and the questions' deadlines run out there.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimerEvent>
#include <atomic>
#include <map>
#include <utility>

#include "platform/qt/atspi_gate/gate.h"

namespace {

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

// An object living on Qt's D-Bus thread, where the gate's later work and its deadlines run.
class DBusThreadContext : public QObject {
public:
    // On the D-Bus thread.
    void after(int milliseconds, std::function<void()> work) {
        deadlines_[startTimer(milliseconds)] = std::move(work);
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
        const std::function<void()> work = std::move(found->second);
        deadlines_.erase(found);
        work();
    }

private:
    std::map<int, std::function<void()>> deadlines_;
};

std::atomic<DBusThreadContext*> dbus_thread_context{nullptr};

}  // namespace

void start_dbus_thread_context() {
    if (dbus_thread_context.load() != nullptr) return;
    auto* context = new DBusThreadContext;
    DBusThreadContext* none = nullptr;
    if (!dbus_thread_context.compare_exchange_strong(none, context)) delete context;
}

void on_dbus_thread(std::function<void()> work) {
    DBusThreadContext* context = dbus_thread_context.load();
    if (context != nullptr) QCoreApplication::postEvent(context, new Work(std::move(work)));
}

void on_dbus_thread_after(int milliseconds, std::function<void()> work) {
    DBusThreadContext* context = dbus_thread_context.load();
    if (context != nullptr) context->after(milliseconds, std::move(work));
}
