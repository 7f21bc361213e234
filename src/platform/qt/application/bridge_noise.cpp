#include "platform/qt/application/bridge_noise.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {

QtMessageHandler next_handler = nullptr;

void pass_on_all_but_noise(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtWarningMsg && is_accessibility_bridge_noise(context.category, message)) return;
    if (next_handler != nullptr) {
        next_handler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

bool is_accessibility_bridge_noise(const char* category, const QString& message) {
    // Qt 6.4 and 6.8: the bridge's own category for the paths and events.
    if (category != nullptr && std::strcmp(category, "qt.accessibility.atspi") == 0) return true;
    // Qt 6.4 and 6.8: the key event's time-out, a plain warning of the bridge's.
    return message.startsWith(QLatin1String("QSpiApplication::keyEventError"));
}

void quiet_accessibility_bridge() {
    if (qEnvironmentVariable("QT_LOGGING_RULES").contains(QLatin1String("qt.accessibility")))
        return;
    next_handler = qInstallMessageHandler(pass_on_all_but_noise);
}
