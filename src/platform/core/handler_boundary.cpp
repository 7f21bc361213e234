/*
 * Runs a handler inside two nested catches: the application reports the exception, and standard
 * error takes what is left when there is no application or its report throws.
 */
#include "platform/core/handler_boundary.h"

#include <cstdio>
#include <exception>

#include "platform/core/t_application.h"

void call_handler(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        try {
            if (Application != nullptr) {
                Application->HandleException();
            } else {
                // Rethrows the handler's own exception, still in flight here, to the catches
                // below.
                throw;
            }
        } catch (const std::exception& error) {
            // Without printf, which a page would otherwise carry whole for this one line.
            std::fputs("error in an event handler: ", stderr);
            std::fputs(error.what(), stderr);
            std::fputc('\n', stderr);
        } catch (...) {
            std::fputs("error in an event handler\n", stderr);
        }
    }
}
