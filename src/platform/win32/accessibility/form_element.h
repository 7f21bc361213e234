#pragma once

// What every UI Automation element of the form has in common (form_provider.h): IUnknown, and
// IRawElementProviderSimple and IRawElementProviderFragment answered from what each kind of
// element says of itself. The root keeps what they share, and every other element holds a
// reference to it, so that the root goes with the last of them.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/accessibility/uia_api.h"
#include "platform/win32/accessibility/uia_values.h"

class FormWindow;
class RootElement;
class TLabel;
struct TableLayout;

// What the elements share, the root's.
struct FormContext {
    FormWindow* form = nullptr;  // none once the window is gone
    const UiaFunctions* uia = nullptr;
    std::wstring announcement;  // what the form last announced
};

class FormElement : public IRawElementProviderSimple, public IRawElementProviderFragment {
public:
    FormElement(const FormElement&) = delete;
    FormElement& operator=(const FormElement&) = delete;
    FormElement(FormElement&&) = delete;
    FormElement& operator=(FormElement&&) = delete;

    // The form is there, and so is its window.
    bool available() const;

    // The form's table; none once the window is gone, for the getters that ask before they
    // check.
    const TableLayout& table() const;
    int rows() const;
    int columns() const;
    bool has_table() const { return rows() > 0 && columns() > 0; }

    // On the screen, in physical pixels; empty for what is no place on it.
    virtual RECT bounds() const { return {}; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID id, IUnknown** out) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override;

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                       IRawElementProviderFragment** out) override;
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override;
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE SetFocus() override;
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override;

protected:
    // An element of `root`'s, holding a reference to it, with one reference of its own, its
    // maker's. The root itself passes none, and sets root_ to itself.
    explicit FormElement(RootElement* root);
    virtual ~FormElement();

    RootElement& root() const { return *root_; }
    FormContext& context() const;

    // The interface `iid` beyond IUnknown and the two above, not counted; none by default.
    virtual void* own_interface(REFIID /*iid*/) { return nullptr; }

    // What each kind of element says of itself, asked only while the window is there. The
    // defaults say nothing, as the root does: its window's host element says it.
    //
    // The provider of `pattern`, not counted.
    virtual IUnknown* pattern(PATTERNID /*pattern*/) { return nullptr; }
    virtual void property_value(PROPERTYID /*property*/, VARIANT& /*value*/) const {}
    // Its parent, children and siblings in the tree, each new or with a reference added: the
    // caller's. None where there is none.
    virtual FormElement* parent() { return nullptr; }
    virtual int child_count() const { return 0; }
    virtual FormElement* child(int /*index*/) { return nullptr; }
    virtual FormElement* sibling(int /*step*/) { return nullptr; }
    // Distinct for every element of the form.
    virtual std::optional<int> runtime_number() const { return std::nullopt; }
    // The label the element stands for, if any.
    virtual const TLabel* label() const { return nullptr; }
    virtual std::wstring name() const { return {}; }

    // The properties every element but the root answers alike: its control type, its name, its
    // label's name as its automation id, and that it takes no keyboard focus.
    void describe(PROPERTYID property, VARIANT& value, int control_type) const;

    // `number` in `out`, if the window is there.
    HRESULT answer_number(int* out, int number) const;

    // The elements `make_all` makes, as a SAFEARRAY of providers that holds their references.
    template <class MakeAll>
    HRESULT elements(SAFEARRAY** out, MakeAll make_all) const {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        return guarded([&] {
            std::vector<IUnknown*> made;
            for (FormElement* element : make_all()) made.push_back(element->unknown());
            return unknown_array(made, out);
        });
    }

    RootElement* root_;

private:
    IUnknown* unknown() { return static_cast<IRawElementProviderSimple*>(this); }

    std::atomic<ULONG> references_{1};
    bool holds_root_;
};

// An element with interfaces of its own beyond those above (the Grid and Table patterns, say),
// whose IUnknown is the element's.
template <class... Interfaces>
class ElementWith : public FormElement, public Interfaces... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return FormElement::QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return FormElement::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return FormElement::Release(); }

protected:
    using FormElement::FormElement;

    void* own_interface(REFIID iid) override {
        void* found = nullptr;
        ((found = found == nullptr && iid == __uuidof(Interfaces)
                      ? static_cast<void*>(static_cast<Interfaces*>(this))
                      : found),
         ...);
        return found;
    }
};

// A label's name for the ear: its accessible name where it has one, else its caption.
std::wstring label_name(const TLabel* label);
// On the screen, in physical pixels; empty before the form has its window.
RECT label_rect(const TLabel* label);
// The label is the current cell and the form window has the keyboard focus.
bool label_focused(const TLabel* label);
