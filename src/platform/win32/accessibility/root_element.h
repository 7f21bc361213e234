#pragma once

// The form window's own element, the fragment root: over the element the system gives the
// window (its name, type, place, runtime id and child windows, which the root leaves to it),
// the table, if the form has one, then the live region. It keeps what the form's elements
// share.

#include "platform/win32/accessibility/form_element.h"

class RootElement final : public ElementWith<IRawElementProviderFragmentRoot> {
public:
    // With one reference, the caller's.
    RootElement(FormWindow& form, const UiaFunctions& uia);

    FormContext& context() { return context_; }

    // Its children, each new with one reference, the caller's; none outside.
    int root_child_count() const { return has_table() ? 2 : 1; }
    FormElement* root_child(int index);

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override;

    // IRawElementProviderFragmentRoot
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                       IRawElementProviderFragment** out) override;
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override;

private:
    ~RootElement() override = default;

    int child_count() const override { return root_child_count(); }
    FormElement* child(int index) override { return root_child(index); }

    FormContext context_;
};
