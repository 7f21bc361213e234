#pragma once

// The root of the platform layer's objects, and the event type that hands a handler the object
// that raised the event.

#include <functional>

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    TObject(TObject&&) = delete;
    TObject& operator=(TObject&&) = delete;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
