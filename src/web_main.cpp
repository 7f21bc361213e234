// The start-up on a page, in place of the command line a page does not have: the application
// and its window are made once and live as long as the page, whose own loop runs them.

#include "platform/core/t_application.h"
#include "window/calculator_form.h"

int main() {
    static int argc = 1;
    static char name[] = "korvane";
    static char* argv[] = {name, nullptr};
    static TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm<TCalculatorForm>();
    return application.Run();
}
