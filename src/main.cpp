#include <string>
#include <string_view>
#include <vector>

#include "platform/core/launch_options.h"
#include "platform/core/process.h"
#include "platform/core/t_application.h"
#include "shell/command_line.h"
#include "window/calculator_form.h"

int main(int argc, char** argv) {
    prepare_process();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    LaunchOptions options = parse_launch_options(arguments, platform_options());
    // Answered on the terminal, before anything needs a display.
    if (options.request != LaunchOptions::Request::run) {
        if (const auto exit_code = answer_command_line(options, terminal_streams()))
            return *exit_code;
    }
    // The platform is handed its own options only, each in the form it reads; they live as long
    // as the application, which may keep them.
    static char default_name[] = "korvane";
    std::vector<char*> platform_argv{argc > 0 ? argv[0] : default_name};
    for (std::string& argument : options.platform_arguments)
        platform_argv.push_back(argument.data());
    int platform_argc = static_cast<int>(platform_argv.size());
    platform_argv.push_back(nullptr);
    TApplication application(platform_argc, platform_argv.data(), options.show_state);
    application.Initialize();
    application.CreateForm<TCalculatorForm>();
    return application.Run();
}
