// The start-up on a page, in place of the command line a page does not have: the application
// and its window are made once and live as long as the page, whose own loop runs them. What
// the start-up throws goes to the error display, as a handler's would.

#include "platform/core/handler_boundary.h"
#include "platform/core/t_application.h"
#include "window/calculator_form.h"

int main() {
    call_handler([] {
        static int argc = 1;
        static char name[] = "korvane";
        static char* argv[] = {name, nullptr};
        static TApplication application(argc, argv);
        application.Initialize();
        application.CreateForm<TCalculatorForm>();
        application.Run();
    });
    return 0;
}
