// A plain Qt Widgets program without the program's AT-SPI gate, for the tests only: a line
// edit, a label, a button and a scroll bar, as Qt's own accessibles show them. The hostile
// client drives it to show, on the running Qt, the faults of Qt's AT-SPI bridge that the gate
// keeps out (atspi_bridge_faults.h).
//
// Usage: bare_bridge            shows the window
//        bare_bridge --faults   prints the running Qt's version ("qt 6.4.2"), then each fault
//                               the gate knows, "present" or "absent" on it, one a line

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "platform/qt/atspi_gate/atspi_bridge_faults.h"
#include "platform/qt/controls/qt_version.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--faults") == 0) {
        const int running = running_qt_version();
        std::printf("qt %s\n", qVersion());
        for (const BridgeFaultVersions& known : bridge_faults) {
            std::printf("%.*s %s\n", static_cast<int>(known.name.size()), known.name.data(),
                        bridge_has(known.fault, running) ? "present" : "absent");
        }
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bare-bridge"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare bridge"));
    auto* layout = new QVBoxLayout(&window);
    // A character outside the Basic Multilingual Plane at offset 1.
    layout->addWidget(new QLineEdit(QStringLiteral("a\U0001F600b c")));
    layout->addWidget(new QLabel(QStringLiteral("label")));
    layout->addWidget(new QPushButton(QStringLiteral("button")));
    layout->addWidget(new QScrollBar(Qt::Horizontal));
    window.show();
    return QApplication::exec();
}
