/*
 * Turns the argument list into a show state and a request. Qt's options are declared to the parser
 * only so that they pass as known; their values are not read here. The request is the first that
 * applies of parse error, help, version and stray argument, and stays at its default otherwise.
 */
#include "platform/qt/launch_options.h"

#include <QCommandLineParser>

namespace {

// Qt's standard options: its application classes, the X11 platform and the widgets.
constexpr const char* qt_options_with_value[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "display",
    "name",
    "visual",
    "style",
    "stylesheet",
    "qmljsdebugger",
};
constexpr const char* qt_flags[] = {"reverse", "nograb", "dograb", "widgetcount", "testability"};

}  // namespace

LaunchOptions parse_launch_options(const QStringList& arguments) {
    QCommandLineParser parser;
    // By default "-iconic" would be read as the run of one-letter options i, c, o, n, i, c.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption iconic(QStringLiteral("iconic"));
    const QCommandLineOption maximized(QStringLiteral("maximized"));
    parser.addOptions({help, version, iconic, maximized});
    for (const char* name : qt_options_with_value) {
        // The value name makes the option take the next argument: in "-style fusion", "fusion"
        // would otherwise count as a stray argument.
        parser.addOption(
            QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
    }
    for (const char* name : qt_flags) parser.addOption(QCommandLineOption(QLatin1String(name)));

    LaunchOptions options;
    // The parser goes on after an error, so the show state is known even then.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(iconic)) {
        options.show_state = ShowState::minimized;
    } else if (parser.isSet(maximized)) {
        options.show_state = ShowState::maximized;
    }
    // An error outranks help, so "--help --bogus" reports the unknown option, while "--help stray"
    // still answers with help.
    if (!parsed) {
        options.request = LaunchOptions::Request::error;
        options.error = parser.errorText();
    } else if (parser.isSet(help)) {
        options.request = LaunchOptions::Request::help;
    } else if (parser.isSet(version)) {
        options.request = LaunchOptions::Request::version;
    } else if (!parser.positionalArguments().isEmpty()) {
        options.request = LaunchOptions::Request::error;
        options.error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    }
    return options;
}
