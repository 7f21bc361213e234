/*
 * Turns the command line into one LaunchOptions in a single pass, then settles the result.
 * option_in splits an argument into a name and an optional value; the parser tries the name
 * against the program's own flags, then against the platform's table, and gathers flags, platform
 * arguments and the first error. The flags become a show state and a request only after the loop,
 * so they count wherever they stand on the line.
 */
#include "platform/core/launch_options.h"

#include <algorithm>
#include <optional>

namespace {

// Views into the argument it was split from: valid only as long as that text is.
struct Option {
    std::string_view name;
    std::optional<std::string_view> value;  // given after "="
    std::string_view typed;                 // the name as typed, dashes and all
};

// "-name", "--name" or "--name=value"; nothing for a stray argument or a lone dash.
std::optional<Option> option_in(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') return std::nullopt;
    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    if (name.empty()) return std::nullopt;
    Option option{name, std::nullopt, argument};
    // Cut at the first "=", so a value may hold more of them: "--style=a=b" gives the name
    // "style", the value "a=b" and `typed` "--style".
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
        option.name = name.substr(0, equals);
        option.value = name.substr(equals + 1);
        option.typed = argument.substr(0, argument.find('='));
    }
    return option;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

LaunchOptions parse_launch_options(std::span<const std::string_view> arguments,
                                   std::span<const PlatformOption> platform) {
    LaunchOptions options;
    bool help = false;
    bool version = false;
    bool iconic = false;
    bool maximized = false;
    // The platform reads only "-name value": Qt takes "-platform=xcb" for an option it does not
    // know and leaves it unread.
    const auto give_platform = [&options](std::string_view name,
                                          std::optional<std::string_view> value) {
        options.platform_arguments.push_back("-" + std::string(name));
        if (value) options.platform_arguments.emplace_back(*value);
    };
    const auto fail = [&options](std::string message) {
        // The first error is the one named; reading goes on, so the show state is known.
        if (options.request != LaunchOptions::Request::error) {
            options.request = LaunchOptions::Request::error;
            options.error = std::move(message);
        }
    };
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Compared whole and before option_in, which would turn away a spelling without a dash,
        // such as "/?", as a stray argument.
        if (std::any_of(platform.begin(), platform.end(),
                        [argument](const PlatformOption& candidate) {
                            return candidate.asks_help && candidate.name == argument;
                        })) {
            help = true;
            continue;
        }
        const std::optional<Option> option = option_in(argument);
        if (!option) {
            fail("Unexpected argument " + quoted(argument) + ".");
            continue;
        }
        const auto own = [&option](std::string_view name) { return option->name == name; };
        // A flag given a value still takes effect below and is then reported after the chain:
        // "-iconic=1" asks for the minimized state and is an error.
        const bool flag_with_value = option->value.has_value();
        if (own("h") || own("help")) {
            help = true;
        } else if (own("v") || own("version")) {
            version = true;
        } else if (own("iconic")) {
            iconic = true;
        } else if (own("maximized")) {
            maximized = true;
        } else {
            const auto known = std::find_if(
                platform.begin(), platform.end(), [&option](const PlatformOption& candidate) {
                    // Help spellings count only as typed whole, above; without this test "-/?"
                    // would match "/?" here.
                    return !candidate.asks_help && candidate.name == option->name;
                });
            if (known == platform.end()) {
                fail("Unknown option " + quoted(option->typed) + ".");
            } else if (known->takes_value && !flag_with_value) {
                if (i + 1 < arguments.size()) {
                    // The next argument is the value whatever it looks like, and the step keeps
                    // the loop from reading it again: "-display -iconic" hands "-iconic" to the
                    // platform and leaves `iconic` unset.
                    ++i;
                    give_platform(known->name, arguments[i]);
                } else {
                    fail("Missing value after " + quoted(argument) + ".");
                }
            } else if (known->takes_value && option->value->empty()) {
                fail("Missing value after " + quoted(argument) + ".");
            } else if (!known->takes_value && flag_with_value) {
                fail("Unexpected value after " + quoted(argument) + ".");
            } else {
                // Reached with a value that is not empty, or with none for an option that takes
                // none.
                give_platform(known->name, option->value);
            }
            continue;
        }
        if (flag_with_value) fail("Unexpected value after " + quoted(argument) + ".");
    }
    if (iconic) {
        options.show_state = ShowState::minimized;
    } else if (maximized) {
        options.show_state = ShowState::maximized;
    }
    // An error outranks help, and help outranks version; the show state is already set by now, so
    // an error carries it too.
    if (options.request == LaunchOptions::Request::error) return options;
    if (help) {
        options.request = LaunchOptions::Request::help;
    } else if (version) {
        options.request = LaunchOptions::Request::version;
    }
    return options;
}

std::string usage_line(std::span<const PlatformOption> platform) {
    std::string line = "Usage: korvane [-iconic | -maximized]";
    // A table that holds only help spellings adds nothing to the line.
    if (std::any_of(platform.begin(), platform.end(),
                    [](const PlatformOption& option) { return !option.asks_help; }))
        line += " [platform options]";
    return line + "\n";
}
