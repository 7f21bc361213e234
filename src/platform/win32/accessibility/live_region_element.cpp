/*
 * Presents the announcement as polite text under the root.
 */
#include "platform/win32/accessibility/live_region_element.h"

#include "platform/win32/accessibility/root_element.h"

void LiveRegionElement::property_value(PROPERTYID property, VARIANT& value) const {
    if (property == UIA_LiveSettingPropertyId) {
        set_int(value, uia_live_polite);
        return;
    }
    describe(property, value, UIA_TextControlTypeId);
}

FormElement* LiveRegionElement::parent() {
    root().AddRef();
    return &root();
}

// The root's last child.
FormElement* LiveRegionElement::sibling(int step) {
    // The count less one is its own index: of two children it is 1, so step -1 asks for 0.
    return root().root_child(root().root_child_count() - 1 + step);
}
