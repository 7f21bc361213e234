#pragma once

// The exception classes the program's own code raises or expects. Message() is the text the
// application's error display shows; it is kept byte for byte as the raiser built it.

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is no valid whole number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Silently dropped by the error display: the way to leave a handler without a message.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
