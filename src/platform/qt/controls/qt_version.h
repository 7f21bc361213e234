#pragma once

// The Qt the program runs on, which need not be the one it was built with: a build on Debian
// 12's Qt 6.4 also runs on Debian 13's Qt 6.8. A work-around for a fault of the Qt it runs on
// asks here, where the build's own QT_VERSION cannot decide.

#include <QVersionNumber>
#include <QtGlobal>

// Whether the Qt running is older than `major`.`minor`.
inline bool qt_runs_before(int major, int minor) {
    static const QVersionNumber running = QVersionNumber::fromString(QLatin1StringView(qVersion()));
    return running < QVersionNumber(major, minor);
}
