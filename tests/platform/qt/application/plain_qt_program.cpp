// A plain Qt Widgets program with none of the calculator's work-arounds, for showing Qt's own
// faults: it opens one window and prints "ready" once it is shown. With "--version" it
// prints the version of the Qt it runs on instead.
#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qVersion());
        return 0;
    }
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("plain"));
    window.show();
    QApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
