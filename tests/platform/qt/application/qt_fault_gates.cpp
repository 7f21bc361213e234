// Prints which of Qt's faults the calculator works around on the Qt it runs on, one per line:
//   aborts_without_display 1
//   loads_gtk_theme 1
#include <cstdio>

#include "platform/qt/application/gtk_desktop.h"
#include "platform/qt/application/qt_application.h"

int main() {
    std::printf("aborts_without_display %d\nloads_gtk_theme %d\n",
                static_cast<int>(qt_aborts_without_display()),
                static_cast<int>(qt_loads_gtk_theme()));
    return 0;
}
