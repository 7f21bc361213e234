#include "platform/qt/t_application.h"
#include "window/calculator_form.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm<TCalculatorForm>();
    return application.Run();
}
