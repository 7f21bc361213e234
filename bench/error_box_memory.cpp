// Resident memory across many failing SUMs: each one shows the error box and closes it with
// Return, as a user would. Prints the resident size after the first box and after the last.
//   error_box_memory [COUNT]     (default 1000; run with QT_QPA_PLATFORM=offscreen or on X)

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/t_application.h"
#include "platform/qt/controls/qt_widgets.h"
#include "window/calculator_form.h"

namespace {

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    const int count = argc > 1 ? std::stoi(argv[1]) : 1000;
    auto* form = application.CreateForm<TCalculatorForm>();
    qt(form)->show();
    qt(form)->activateWindow();
    form->DexEdt->SetText("abc");

    // Closes the box with Return once it is on the screen and painted.
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed())
            return;
        box->repaint();
        QTest::keyClick(box, Qt::Key_Return);
    });
    closer.start();

    long first = 0;
    for (int i = 0; i < count; ++i) {
        qt(form->SumBtn)->click();
        if (i == 0) first = resident_kib();
    }
    const long last = resident_kib();
    std::printf("after 1 box: %ld KiB, after %d boxes: %ld KiB, growth %+ld KiB\n", first, count,
                last, last - first);
    return 0;
}
