/*
 * Runs the platform's event loop and routes exceptions to its error box, giving both the first
 * form, or null without one.
 */
#include "platform/core/t_application.h"

#include <exception>

#include "base/exceptions.h"

TApplication* Application = nullptr;

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

int TApplication::Run() {
    return platform_->run(MainForm(), show_state_);
}

void TApplication::HandleException() {
    try {
        // Throws again to sort the exception by type; with none in flight this ends the program.
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        ShowException(error.Message());
    } catch (const std::exception& error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::ShowException(std::string_view message) {
    platform_->show_error(title_, error_display_text(message), MainForm());
}

std::string error_display_text(std::string_view message) {
    std::string text(message);
    // Unsigned, so that a final UTF-8 byte above 127 also gets the stop; "Done!" stays unchanged.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}
