#include <cstdio>

#include "platform/qt/t_application.h"
#include "window/calculator_form.h"
#include "window/command_line.h"

int main(int argc, char** argv) {
    // Answered on the terminal, before anything needs a display.
    if (const auto answer = command_line_answer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm<TCalculatorForm>();
    return application.Run();
}
