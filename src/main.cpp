#include "platform/qt/t_application.h"
#include "window/calculator_form.h"
#include "window/command_line.h"

int main(int argc, char** argv) {
    // Answered on the terminal, before anything needs a display.
    if (const auto exit_code = answer_command_line(argc, argv)) return *exit_code;
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm<TCalculatorForm>();
    return application.Run();
}
