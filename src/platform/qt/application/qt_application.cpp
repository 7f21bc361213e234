#include "platform/qt/application/qt_application.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QAccessible>
#include <QIcon>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/accessibility/accessible_factories.h"
#include "platform/qt/application/app_title.h"
#include "platform/qt/application/bridge_noise.h"
#include "platform/qt/application/error_box.h"
#include "platform/qt/application/gtk_desktop.h"
#include "platform/qt/application/process.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_text.h"
#include "platform/qt/controls/qt_version.h"

namespace {

// Qt 6.4 to 6.8: QGuiApplication aborts, dumping core, when it cannot open its display. While it
// is being built, its platform warnings are held back and a fatal error becomes one line and
// exit 1.
QtMessageHandler previous_message_handler = nullptr;
QString platform_problem;

void startup_message_handler(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtFatalMsg) {
        const QString reason =
            platform_problem.isEmpty() ? message.section('\n', 0, 0) : platform_problem;
        std::fprintf(stderr, "korvane: cannot open a display: %s%s\n", qPrintable(reason.trimmed()),
                     display_hint(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
        std::_Exit(EXIT_FAILURE);
    }
    if (context.category != nullptr && std::string_view(context.category).starts_with("qt.qpa")) {
        if (platform_problem.isEmpty()) platform_problem = message;
        return;
    }
    if (previous_message_handler != nullptr) previous_message_handler(type, context, message);
}

// The program's icon, an XPM image embedded as a resource. Its rows are handed to Qt's own XPM
// reader directly: going through QImageReader would scan and load every image-format plugin.
QIcon icon_resource(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return {};
    const QByteArray text = resource.uncompressedData();
    std::vector<QByteArray> rows;
    for (qsizetype open = text.indexOf('"'); open >= 0; open = text.indexOf('"', open + 1)) {
        const qsizetype close = text.indexOf('"', open + 1);
        if (close < 0) break;
        rows.push_back(text.mid(open + 1, close - open - 1));
        open = close;
    }
    std::vector<const char*> lines;
    lines.reserve(rows.size() + 1);
    for (const QByteArray& row : rows) lines.push_back(row.constData());
    lines.push_back(nullptr);
    return {QPixmap::fromImage(QImage(lines.data()))};
}

// Adds the icon's other sizes, stored as raw pixels: each a width and a height, then that many
// rows of premultiplied ARGB pixels, all 32-bit numbers in this machine's byte order.
void add_icon_sizes(QIcon& icon, const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return;
    const QByteArray data = resource.uncompressedData();
    qsizetype offset = 0;
    std::uint32_t size[2];
    while (data.size() - offset >= static_cast<qsizetype>(sizeof size)) {
        std::memcpy(size, data.constData() + offset, sizeof size);
        offset += static_cast<qsizetype>(sizeof size);
        const qsizetype row = qsizetype{4} * size[0];
        if (size[0] > 1024 || size[1] > 1024 || data.size() - offset < row * size[1]) break;
        QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]),
                     QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(image.scanLine(y), data.constData() + offset, static_cast<size_t>(row));
            offset += row;
        }
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
}

}  // namespace

const char* display_hint(const char* x11_display, const char* wayland_display) {
    const auto unset = [](const char* value) { return value == nullptr || *value == '\0'; };
    if (unset(x11_display) && unset(wayland_display))
        return " (neither DISPLAY nor WAYLAND_DISPLAY is set: set DISPLAY to the X11 display, or "
               "WAYLAND_DISPLAY to the Wayland one, or start it from the desktop)";
    return "";
}

bool qt_aborts_without_display() {
    return running_qt6_minor_between(4, 8);
}

std::unique_ptr<ApplicationPlatform> make_application_platform(int& argc, char** argv) {
    return std::make_unique<QtApplication>(argc, argv);
}

QtApplication::QtApplication(int& argc, char** argv) {
    open_display(argc, argv);
    // Qt lays some texts out in the application font before a control takes the window's (an
    // entry's first layout, say), which would load a face nothing shows.
    QApplication::setFont(window_font());
    describe_to_desktop();
    quiet_accessibility_bridge();
    install_accessibility_hooks();
    watch_quit_signals();
}

QtApplication::~QtApplication() {
    delete error_box_;
}

// Reading the font configuration is the largest single piece of start-up and needs nothing
// from Qt: it runs on the second core while Qt connects to the display and loads its platform
// plugin. Qt's font database then finds it loaded.
void QtApplication::open_display(int& argc, char** argv) {
    qt_argv_.assign(argv, argv + argc);
    const bool gtk_desktop = qt_loads_gtk_theme() && takes_gtk_theme(argc, argv);
    if (gtk_desktop) avoid_gtk_theme(qt_argv_);
    qt_argc_ = static_cast<int>(qt_argv_.size());
    qt_argv_.push_back(nullptr);
    std::thread font_configuration([] { FcInit(); });
    const bool hold_back_warnings = qt_aborts_without_display();
    if (hold_back_warnings)
        previous_message_handler = qInstallMessageHandler(startup_message_handler);
    qt_.emplace(qt_argc_, qt_argv_.data());
    font_configuration.join();
    if (hold_back_warnings) {
        qInstallMessageHandler(previous_message_handler);
        if (!platform_problem.isEmpty()) qWarning("%s", qPrintable(platform_problem));
    }
    if (gtk_desktop) follow_gtk_settings();
}

// The desktop entry that describes the program, and its icon.
void QtApplication::describe_to_desktop() {
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVANE_DESKTOP_ID));
    QIcon icon = icon_resource(QStringLiteral(":/MAINICON"));
    add_icon_sizes(icon, QStringLiteral(":/MAINICON-SIZES"));
    QApplication::setWindowIcon(icon);
}

std::string QtApplication::title() const {
    return to_std_string(title_from_path(QCoreApplication::applicationFilePath()));
}

// A signal that came before the event loop waits in the pipe and ends the loop once it runs.
void QtApplication::watch_quit_signals() {
    const int pipe = quit_signal_pipe();
    if (pipe < 0) return;
    quit_notifier_ = std::make_unique<QSocketNotifier>(pipe, QSocketNotifier::Read);
    QObject::connect(quit_notifier_.get(), &QSocketNotifier::activated, [pipe] {
        char bytes[16];
        while (::read(pipe, bytes, sizeof bytes) > 0) {
        }
        // Leaves every event loop, a message box's too, as closing the window would.
        QCoreApplication::exit(0);
    });
}

int QtApplication::run(TForm* main_form, ShowState state) {
    if (main_form != nullptr) {
        FormWindow& window = main_form->Window();
        switch (state) {
            case ShowState::minimized:
                window.setAttribute(Qt::WA_ShowWithoutActivating);
                window.showMinimized();
                break;
            case ShowState::maximized:
                window.showMaximized();
                break;
            case ShowState::normal:
                window.show();
                break;
        }
    }
    return QApplication::exec();
}

void QtApplication::show_error(const std::string& title, const std::string& text,
                               TForm* main_form) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // The box belongs to the window the user was in, or to the main window when none is
    // active (SUM pressed through the accessibility bus, say), never to nobody.
    if (error_box_ == nullptr) error_box_ = new ErrorBox;
    QWidget* owner = QApplication::activeWindow();
    if ((owner == nullptr || !owner->isVisible()) && main_form != nullptr)
        owner = &main_form->Window();
    error_box_->show_message(to_qstring(title), to_qstring(text), owner);
}
