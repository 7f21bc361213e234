#include "platform/core/launch_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A platform with one option that takes a value and one flag.
constexpr std::array<PlatformOption, 2> platform{{{"display", true}, {"reverse", false}}};

LaunchOptions parse(std::vector<std::string_view> arguments) {
    arguments.insert(arguments.begin(), "korvane");
    return parse_launch_options(arguments, platform);
}

using Request = LaunchOptions::Request;

TEST(LaunchOptions, RequestsAndShowStates) {
    using Arguments = std::vector<std::string>;
    const struct {
        std::vector<std::string_view> arguments;
        Request request;
        ShowState show_state;
        // What the platform is handed.
        Arguments platform_arguments;
    } cases[] = {
        {{}, Request::run, ShowState::normal, {}},
        {{"-iconic"}, Request::run, ShowState::minimized, {}},
        {{"--maximized"}, Request::run, ShowState::maximized, {}},
        // -iconic wins, in either order.
        {{"-iconic", "-maximized"}, Request::run, ShowState::minimized, {}},
        {{"-maximized", "-iconic"}, Request::run, ShowState::minimized, {}},
        {{"-h"}, Request::help, ShowState::normal, {}},
        {{"--help", "-v"}, Request::help, ShowState::normal, {}},
        {{"-version"}, Request::version, ShowState::normal, {}},
        // The platform's own, with its value as the next argument or after "=", handed on in
        // the one form the platform reads: one dash, the value apart.
        {{"-display", ":1", "-maximized"}, Request::run, ShowState::maximized, {"-display", ":1"}},
        {{"--display", ":1"}, Request::run, ShowState::normal, {"-display", ":1"}},
        {{"-display=:1"}, Request::run, ShowState::normal, {"-display", ":1"}},
        {{"--display=:1", "-reverse"},
         Request::run,
         ShowState::normal,
         {"-display", ":1", "-reverse"}},
        {{"--reverse", "-iconic"}, Request::run, ShowState::minimized, {"-reverse"}},
        // Only the first "=" ends the name; the value may look like an option.
        {{"-display=a=b", "-display=-iconic"},
         Request::run,
         ShowState::normal,
         {"-display", "a=b", "-display", "-iconic"}},
        // The value of a platform option is not read as an option of ours.
        {{"-display", "-iconic"}, Request::run, ShowState::normal, {"-display", "-iconic"}},
    };
    for (const auto& test : cases) {
        const LaunchOptions options = parse(test.arguments);
        const std::string shown =
            test.arguments.empty() ? "(none)" : std::string(test.arguments[0]);
        EXPECT_EQ(options.request, test.request) << shown;
        EXPECT_EQ(options.show_state, test.show_state) << shown;
        EXPECT_EQ(options.error, "") << shown;
        EXPECT_EQ(options.platform_arguments, test.platform_arguments) << shown;
    }
}

TEST(LaunchOptions, AnErrorNamesTheArgumentAndKeepsTheShowState) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string error;
    } cases[] = {
        // An unknown option is named as it was typed, its dashes kept, its value not.
        {{"-nosuchoption"}, "Unknown option '-nosuchoption'."},
        {{"--bogus"}, "Unknown option '--bogus'."},
        {{"--frobnicate=3"}, "Unknown option '--frobnicate'."},
        {{"stray"}, "Unexpected argument 'stray'."},
        {{"-"}, "Unexpected argument '-'."},
        {{"--"}, "Unexpected argument '--'."},
        // A platform option's name without its dash is no option, nor a request for help.
        {{"display"}, "Unexpected argument 'display'."},
        {{"-display"}, "Missing value after '-display'."},
        {{"-display="}, "Missing value after '-display='."},
        {{"--display=", ":1"}, "Missing value after '--display='."},
        {{"-reverse=1"}, "Unexpected value after '-reverse=1'."},
        {{"-iconic=yes"}, "Unexpected value after '-iconic=yes'."},
        // The first error is the one named; help is not given over an error.
        {{"-x", "-y", "--help"}, "Unknown option '-x'."},
    };
    for (const auto& test : cases) {
        const LaunchOptions options = parse(test.arguments);
        EXPECT_EQ(options.request, Request::error) << test.error;
        EXPECT_EQ(options.error, test.error);
    }
    EXPECT_EQ(parse({"-maximized", "stray"}).show_state, ShowState::maximized);
}

}  // namespace

namespace {

// A platform whose own way of asking for help is "/?", and with no options to pass on.
constexpr std::array<PlatformOption, 1> help_only{{{"/?", false, true}}};

TEST(LaunchOptions, APlatformsOwnHelpIsAnsweredAsHelp) {
    const struct {
        std::vector<std::string_view> arguments;
        Request request;
    } cases[] = {
        {{"/?"}, Request::help},
        {{"-maximized", "/?"}, Request::help},
        // Only the whole argument, and not as an option to pass on.
        {{"/??"}, Request::error},
        {{"-/?"}, Request::error},
        {{"/?", "stray"}, Request::error},
    };
    for (const auto& test : cases) {
        std::vector<std::string_view> arguments{"korvane"};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        const LaunchOptions options = parse_launch_options(arguments, help_only);
        EXPECT_EQ(options.request, test.request) << test.arguments.back();
        EXPECT_TRUE(options.platform_arguments.empty()) << test.arguments.back();
    }
    // Elsewhere "/?" is a stray argument.
    EXPECT_EQ(parse({"/?"}).request, Request::error);
}

TEST(LaunchOptions, TheUsageLineNamesPlatformOptionsOnlyWhereThereAreAny) {
    EXPECT_EQ(usage_line(platform), "Usage: korvane [-iconic | -maximized] [platform options]\n");
    EXPECT_EQ(usage_line(help_only), "Usage: korvane [-iconic | -maximized]\n");
    EXPECT_EQ(usage_line({}), "Usage: korvane [-iconic | -maximized]\n");
}

}  // namespace
