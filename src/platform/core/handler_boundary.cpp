/*
 * Runs the handler inside nested try blocks: the outer one catches whatever it throws, the inner
 * one also catches what the error display throws.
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
                // Rethrown into the catch clauses below, which print it.
                throw;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "error in an event handler: %s\n", error.what());
        } catch (...) {
            std::fputs("error in an event handler\n", stderr);
        }
    }
}
