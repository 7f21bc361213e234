// A plain Qt Widgets program without the program's AT-SPI gate, for the tests only: a main
// window (a frame, as the program's window is) with a line edit, a label, a button, a button
// that opens a popup menu of the window's and a scroll bar, as Qt's own accessibles show them.
// The hostile client drives it to show, on the running Qt, the faults of Qt's AT-SPI bridge
// that the gate keeps out (atspi_bridge_faults.h).
//
// Usage: bare_bridge            shows the window
//        bare_bridge --faults   prints the running Qt's version ("qt 6.4.2"), then each fault
//                               the gate knows, "present" or "absent" on it, one a line

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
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
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare bridge"));
    auto* central = new QWidget;
    window.setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    // A character outside the Basic Multilingual Plane at offset 1.
    layout->addWidget(new QLineEdit(QStringLiteral("a\U0001F600b c")));
    layout->addWidget(new QLabel(QStringLiteral("label")));
    layout->addWidget(new QPushButton(QStringLiteral("button")));
    auto* menu_button = new QPushButton(QStringLiteral("menu"));
    // A popup menu of the window's own, opened with its item highlighted, as the program's
    // menus open from the keyboard.
    QObject::connect(menu_button, &QPushButton::clicked, &window, [&window, menu_button] {
        QMenu menu(&window);
        menu.setActiveAction(menu.addAction(QStringLiteral("item")));
        menu.exec(menu_button->mapToGlobal(QPoint(0, menu_button->height())));
    });
    layout->addWidget(menu_button);
    layout->addWidget(new QScrollBar(Qt::Horizontal));
    window.show();
    return QApplication::exec();
}
