#include <string_view>
#include <vector>

#include "platform/core/launch_options.h"
#include "platform/core/standard_streams.h"
#include "platform/core/t_application.h"
#include "window/calculator_form.h"
#include "window/command_line.h"

int main(int argc, char** argv) {
    open_standard_streams();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const LaunchOptions options = parse_launch_options(arguments, platform_options());
    // Answered on the terminal, before anything needs a display.
    if (options.request != LaunchOptions::Request::run) {
        if (const auto exit_code = answer_command_line(options, terminal_streams()))
            return *exit_code;
    }
    TApplication application(argc, argv, options.show_state);
    application.Initialize();
    application.CreateForm<TCalculatorForm>();
    return application.Run();
}
