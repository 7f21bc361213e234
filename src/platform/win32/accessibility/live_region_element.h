#pragma once

// The polite live region that carries what the form announces: named by the last
// announcement, no place on the screen, and no focus.

#include <optional>
#include <string>

#include "platform/win32/accessibility/form_element.h"

class LiveRegionElement final : public FormElement {
public:
    // With one reference, the caller's.
    explicit LiveRegionElement(RootElement& root) : FormElement(&root) {}

private:
    ~LiveRegionElement() override = default;

    void property_value(PROPERTYID property, VARIANT& value) const override;
    FormElement* parent() override;
    FormElement* sibling(int step) override;
    std::optional<int> runtime_number() const override { return 2; }
    std::wstring name() const override { return context().announcement; }
};
