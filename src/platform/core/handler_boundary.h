#pragma once

// Runs an event handler so that nothing it throws crosses the platform's event loop: an
// exception goes to the application's error display (TApplication::HandleException), or to
// standard error when there is no application.

#include <functional>

void call_handler(const std::function<void()>& handler) noexcept;
