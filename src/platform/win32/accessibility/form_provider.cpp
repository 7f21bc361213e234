#include "platform/win32/accessibility/form_provider.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_control.h"

namespace {

const HRESULT not_available = static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE);

enum class Part { root, table, live_region, column_header, row_header, cell };

// Nothing thrown may cross into the system's COM code: a failure is an error code.
template <class Body>
HRESULT guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return E_FAIL;
    }
}

const Win32Control* control_of(const TLabel* label) {
    return dynamic_cast<const Win32Control*>(label);
}

std::wstring name_of(const TLabel* label) {
    const Win32Control* control = control_of(label);
    if (control != nullptr && !control->accessible_name().empty())
        return control->accessible_name();
    return widen(label->Caption());
}

// On the screen, in physical pixels; empty for a control not made.
RECT rect_of(const TLabel* label) {
    RECT rect{};
    const Win32Control* control = control_of(label);
    if (control != nullptr && control->handle() != nullptr) GetWindowRect(control->handle(), &rect);
    return rect;
}

RECT united(RECT a, RECT b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    RECT both{};
    UnionRect(&both, &a, &b);
    return both;
}

const OleFunctions& ole() {
    return system_ole_functions();
}

BSTR bstr(const std::wstring& text) {
    return ole().alloc_string_len(text.data(), static_cast<UINT>(text.size()));
}

void set_bstr(VARIANT& value, const std::wstring& text) {
    value.bstrVal = bstr(text);
    if (value.bstrVal != nullptr) value.vt = VT_BSTR;
}

void set_int(VARIANT& value, int number) {
    value.vt = VT_I4;
    value.lVal = number;
}

}  // namespace

// Every element of the form is one of these: the part says which, and which interfaces it
// answers to. The root owns what they share; every other element holds a reference to it.
class FormElement final : public IRawElementProviderSimple,
                          public IRawElementProviderFragment,
                          public IRawElementProviderFragmentRoot,
                          public IGridProvider,
                          public ITableProvider,
                          public IGridItemProvider,
                          public ITableItemProvider {
public:
    // The root, over `form`'s window.
    FormElement(FormWindow& form, const UiaFunctions& uia)
        : root_(this),
          part_(Part::root),
          shared_(std::make_unique<Shared>(Shared{&form, &uia, {}})) {}
    FormElement(const FormElement&) = delete;
    FormElement& operator=(const FormElement&) = delete;
    FormElement(FormElement&&) = delete;
    FormElement& operator=(FormElement&&) = delete;

    // A new element of this root's, with one reference, the caller's.
    FormElement* make(Part part, int row = -1, int column = -1) {
        return new FormElement(root_, part, row, column);
    }

    void disconnect() { shared().form = nullptr; }
    bool connected() const { return shared().form != nullptr; }
    void set_announcement(std::wstring text) { shared().announcement = std::move(text); }
    bool available() const {
        return shared().form != nullptr && shared().form->handle() != nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
        } else if (iid == __uuidof(IRawElementProviderFragment)) {
            *out = static_cast<IRawElementProviderFragment*>(this);
        } else if (iid == __uuidof(IRawElementProviderFragmentRoot) && part_ == Part::root) {
            *out = static_cast<IRawElementProviderFragmentRoot*>(this);
        } else if (iid == __uuidof(IGridProvider) && part_ == Part::table) {
            *out = static_cast<IGridProvider*>(this);
        } else if (iid == __uuidof(ITableProvider) && part_ == Part::table) {
            *out = static_cast<ITableProvider*>(this);
        } else if (iid == __uuidof(IGridItemProvider) && part_ == Part::cell) {
            *out = static_cast<IGridItemProvider*>(this);
        } else if (iid == __uuidof(ITableItemProvider) && part_ == Part::cell) {
            *out = static_cast<ITableItemProvider*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
        if (out == nullptr) return E_POINTER;
        *out = ProviderOptions_ServerSideProvider;
        return available() ? S_OK : not_available;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        if (part_ == Part::table && pattern == UIA_GridPatternId) {
            *out = static_cast<IGridProvider*>(this);
        } else if (part_ == Part::table && pattern == UIA_TablePatternId) {
            *out = static_cast<ITableProvider*>(this);
        } else if (part_ == Part::cell && pattern == UIA_GridItemPatternId) {
            *out = static_cast<IGridItemProvider*>(this);
        } else if (part_ == Part::cell && pattern == UIA_TableItemPatternId) {
            *out = static_cast<ITableItemProvider*>(this);
        }
        if (*out != nullptr) AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override {
        if (out == nullptr) return E_POINTER;
        out->vt = VT_EMPTY;
        if (!available()) return not_available;
        return guarded([&] {
            property_value(property, *out);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        // The window's own element under the root: its name, type, place and child windows.
        if (part_ != Part::root || shared().uia->host_provider_from_hwnd == nullptr) return S_OK;
        return shared().uia->host_provider_from_hwnd(shared().form->handle(), out);
    }

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                       IRawElementProviderFragment** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        return guarded([&] {
            FormElement* found = nullptr;
            switch (direction) {
                case NavigateDirection_Parent:
                    if (part_ == Part::table || part_ == Part::live_region) {
                        found = root_;
                        found->AddRef();
                    } else if (part_ != Part::root) {
                        found = make(Part::table);
                    }
                    break;
                case NavigateDirection_FirstChild:
                    found = child(0);
                    break;
                case NavigateDirection_LastChild:
                    found = child(child_count() - 1);
                    break;
                case NavigateDirection_NextSibling:
                case NavigateDirection_PreviousSibling:
                    found = sibling(direction == NavigateDirection_NextSibling ? 1 : -1);
                    break;
                default:
                    break;
            }
            *out = found;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        // The root's is its window's, which the host element gives.
        if (part_ == Part::root) return S_OK;
        const int id[] = {UiaAppendRuntimeId, runtime_number()};
        SAFEARRAY* array = ole().create_vector(VT_I4, 0, 2);
        if (array == nullptr) return E_OUTOFMEMORY;
        for (LONG i = 0; i < 2; ++i) {
            int value = id[i];
            ole().put_element(array, &i, &value);
        }
        *out = array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override {
        if (out == nullptr) return E_POINTER;
        *out = UiaRect{};
        if (!available()) return not_available;
        // The root's is its window's, which the host element gives.
        const RECT rect = part_ == Part::root ? RECT{} : bounds();
        *out = UiaRect{static_cast<double>(rect.left), static_cast<double>(rect.top),
                       static_cast<double>(rect.right - rect.left),
                       static_cast<double>(rect.bottom - rect.top)};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        return available() ? S_OK : not_available;
    }
    // Nothing of ours takes the focus: the system's controls do.
    HRESULT STDMETHODCALLTYPE SetFocus() override { return available() ? S_OK : not_available; }
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        root_->AddRef();
        *out = root_;
        return S_OK;
    }

    // IRawElementProviderFragmentRoot
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                       IRawElementProviderFragment** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        return guarded([&] {
            const POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
            const int count = table_child_count();
            for (int i = 0; i < count && *out == nullptr; ++i) {
                FormElement* element = table_child(i);
                const RECT rect = element->bounds();
                if (PtInRect(&rect, point)) {
                    *out = element;
                } else {
                    element->Release();
                }
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        return available() ? S_OK : not_available;
    }

    // IGridProvider
    HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                      IRawElementProviderSimple** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        if (row < 0 || row >= rows() || column < 0 || column >= columns()) return E_INVALIDARG;
        return guarded([&] {
            *out = make(Part::cell, row, column);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_RowCount(int* out) override { return count(out, rows()); }
    HRESULT STDMETHODCALLTYPE get_ColumnCount(int* out) override { return count(out, columns()); }

    // ITableProvider
    HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** out) override {
        return headers(out, Part::row_header, rows());
    }
    HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** out) override {
        return headers(out, Part::column_header, columns());
    }
    HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(enum RowOrColumnMajor* out) override {
        if (out == nullptr) return E_POINTER;
        *out = RowOrColumnMajor_RowMajor;
        return available() ? S_OK : not_available;
    }

    // IGridItemProvider
    HRESULT STDMETHODCALLTYPE get_Row(int* out) override { return count(out, row_); }
    HRESULT STDMETHODCALLTYPE get_Column(int* out) override { return count(out, column_); }
    HRESULT STDMETHODCALLTYPE get_RowSpan(int* out) override { return count(out, 1); }
    HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* out) override { return count(out, 1); }
    HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        return guarded([&] {
            *out = make(Part::table);
            return S_OK;
        });
    }

    // ITableItemProvider
    HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** out) override {
        return elements(out, [&] { return std::vector{make(Part::row_header, row_)}; });
    }
    HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** out) override {
        return elements(out, [&] { return std::vector{make(Part::column_header, -1, column_)}; });
    }

private:
    struct Shared {
        FormWindow* form;  // none once the window is gone
        const UiaFunctions* uia;
        std::wstring announcement;
    };

    FormElement(FormElement* root, Part part, int row, int column)
        : root_(root), part_(part), row_(row), column_(column) {
        root_->AddRef();
    }
    ~FormElement() {
        if (root_ != this) root_->Release();
    }

    Shared& shared() const { return *root_->shared_; }
    const TableLayout& table() const { return shared().form->table_layout(); }
    // None once the window is gone: the pattern getters ask before they check.
    int rows() const { return shared().form != nullptr ? table().row_count() : 0; }
    int columns() const { return shared().form != nullptr ? table().column_count() : 0; }
    bool has_table() const { return rows() > 0 && columns() > 0; }

    // The table's children: its column headers, then each row's header and cells.
    int table_child_count() const { return has_table() ? columns() + rows() * (columns() + 1) : 0; }
    FormElement* table_child(int index) {
        if (index < 0 || index >= table_child_count()) return nullptr;
        if (index < columns()) return make(Part::column_header, -1, index);
        const int in_rows = index - columns();
        const int row = in_rows / (columns() + 1);
        const int column = in_rows % (columns() + 1) - 1;
        return column < 0 ? make(Part::row_header, row) : make(Part::cell, row, column);
    }
    int table_index() const {
        switch (part_) {
            case Part::column_header:
                return column_;
            case Part::row_header:
                return columns() + row_ * (columns() + 1);
            case Part::cell:
                return columns() + row_ * (columns() + 1) + column_ + 1;
            default:
                return -1;
        }
    }
    // The root's children: the table, if the form has one, then the live region.
    int root_child_count() const { return has_table() ? 2 : 1; }
    FormElement* root_child(int index) {
        if (index < 0 || index >= root_child_count()) return nullptr;
        return make(index == 0 && has_table() ? Part::table : Part::live_region);
    }

    int child_count() const {
        if (part_ == Part::root) return root_child_count();
        if (part_ == Part::table) return table_child_count();
        return 0;
    }
    FormElement* child(int index) {
        if (part_ == Part::root) return root_child(index);
        if (part_ == Part::table) return table_child(index);
        return nullptr;
    }
    FormElement* sibling(int step) {
        switch (part_) {
            case Part::table:
                return root_->root_child(step);
            case Part::live_region:
                return root_->root_child(root_child_count() - 1 + step);
            case Part::column_header:
            case Part::row_header:
            case Part::cell:
                return root_->table_child(table_index() + step);
            default:
                return nullptr;
        }
    }

    // Distinct for every element of the form.
    int runtime_number() const {
        switch (part_) {
            case Part::table:
                return 1;
            case Part::live_region:
                return 2;
            case Part::column_header:
                return 0x10000 + column_;
            case Part::row_header:
                return 0x20000 + row_;
            default:
                return 0x1000000 + row_ * 0x1000 + column_;
        }
    }

    // The label the element stands for, if any.
    const TLabel* label() const {
        const TableLayout& grid = table();
        const auto row = static_cast<std::size_t>(row_);
        const auto column = static_cast<std::size_t>(column_);
        switch (part_) {
            case Part::column_header:
                return grid.column_headers[column].control;
            case Part::row_header:
                return grid.row_headers[row];
            case Part::cell:
                return grid.cells[row][column];
            default:
                return nullptr;
        }
    }

    // A cell is named by the number it shows: its headers say what it is (the name the form
    // gives it, "Barbarian STR", is for MSAA, which knows no table). A header by its name for
    // the ear where it has one ("Half elf").
    std::wstring name() const {
        if (part_ == Part::live_region) return shared().announcement;
        if (part_ == Part::cell) return widen(label()->Caption());
        if (const TLabel* control = label()) return name_of(control);
        if (part_ == Part::column_header)
            return widen(table().column_headers[static_cast<std::size_t>(column_)].name);
        return {};
    }

    RECT bounds() const {
        if (const TLabel* control = label()) return rect_of(control);
        const TableLayout& grid = table();
        if (part_ == Part::column_header) {
            const TRect place = grid.named_header_bounds(column_, [](const TLabel* label) {
                const RECT rect = rect_of(label);
                return TRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
            });
            return {place.left, place.top, place.left + place.width, place.top + place.height};
        }
        if (part_ == Part::table) {
            // Over its headers too, as the table is seen on the screen.
            RECT rect{};
            for (const auto& header : grid.column_headers) {
                if (header.control != nullptr) rect = united(rect, rect_of(header.control));
            }
            for (std::size_t row = 0; row < grid.cells.size(); ++row) {
                rect = united(rect, rect_of(grid.row_headers[row]));
                for (const TLabel* cell : grid.cells[row]) rect = united(rect, rect_of(cell));
            }
            return rect;
        }
        // The live region is no place on the screen.
        return {};
    }

    void property_value(PROPERTYID property, VARIANT& value) const {
        if (part_ == Part::root) return;  // the window's own, from the host element
        switch (property) {
            case UIA_ControlTypePropertyId:
                set_int(value, part_ == Part::table ? UIA_TableControlTypeId
                               : part_ == Part::column_header || part_ == Part::row_header
                                   ? UIA_HeaderItemControlTypeId
                                   : UIA_TextControlTypeId);
                break;
            case UIA_NamePropertyId:
                set_bstr(value, name());
                break;
            case UIA_AutomationIdPropertyId:
                if (const TLabel* control = label())
                    set_bstr(value, widen(control_of(control)->name()));
                break;
            case UIA_FullDescriptionPropertyId:
                if (part_ == Part::cell && !label()->AccessibleDescription().empty())
                    set_bstr(value, widen(label()->AccessibleDescription()));
                break;
            case UIA_LiveSettingPropertyId:
                if (part_ == Part::live_region) set_int(value, uia_live_polite);
                break;
            case UIA_IsKeyboardFocusablePropertyId:
                value.vt = VT_BOOL;
                value.boolVal = VARIANT_FALSE;
                break;
            default:
                break;
        }
    }

    HRESULT count(int* out, int number) const {
        if (out == nullptr) return E_POINTER;
        *out = 0;
        if (!available()) return not_available;
        *out = number;
        return S_OK;
    }

    HRESULT headers(SAFEARRAY** out, Part part, int number) {
        return elements(out, [&] {
            std::vector<FormElement*> made;
            for (int i = 0; i < number; ++i) {
                made.push_back(part == Part::row_header ? make(part, i) : make(part, -1, i));
            }
            return made;
        });
    }

    // The elements `make_all` makes, as a SAFEARRAY of providers that holds their references.
    template <class MakeAll>
    HRESULT elements(SAFEARRAY** out, MakeAll make_all) {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!available()) return not_available;
        return guarded([&] {
            const std::vector<FormElement*> made = make_all();
            SAFEARRAY* array = ole().create_vector(VT_UNKNOWN, 0, static_cast<ULONG>(made.size()));
            HRESULT result = array != nullptr ? S_OK : E_OUTOFMEMORY;
            for (std::size_t i = 0; i < made.size(); ++i) {
                auto index = static_cast<LONG>(i);
                if (SUCCEEDED(result)) {
                    result = ole().put_element(
                        array, &index,
                        static_cast<IUnknown*>(static_cast<IRawElementProviderSimple*>(made[i])));
                }
                made[i]->Release();  // the array holds its own
            }
            if (FAILED(result)) {
                if (array != nullptr) ole().destroy_array(array);
                return result;
            }
            *out = array;
            return S_OK;
        });
    }

    std::atomic<ULONG> references_{1};
    FormElement* root_;
    Part part_;
    int row_ = -1;
    int column_ = -1;
    std::unique_ptr<Shared> shared_;  // the root's
};

FormProvider::FormProvider(FormWindow& form, const UiaFunctions& uia)
    : root_(new FormElement(form, uia)), uia_(uia), hwnd_(form.handle()) {}

FormProvider::~FormProvider() {
    disconnect();
    root_->Release();
}

IRawElementProviderSimple* FormProvider::root() const {
    return root_;
}

std::optional<LRESULT> FormProvider::answer(WPARAM wparam, LPARAM lparam) {
    if (uia_.return_raw_element_provider == nullptr || !root_->available()) return std::nullopt;
    return uia_.return_raw_element_provider(hwnd_, wparam, lparam, root_);
}

// Both ways a screen reader may hear it: the notification event where Windows has it (10
// version 1709 on), and the live region, whose name is the message, changed.
void FormProvider::announce(const std::wstring& message) {
    root_->set_announcement(message);
    if (!root_->available()) return;
    FormElement* live = root_->make(Part::live_region);
    if (uia_.raise_automation_event != nullptr) {
        uia_.raise_automation_event(live, UIA_LiveRegionChangedEventId);
    }
    if (uia_.raise_notification_event != nullptr) {
        BSTR text = bstr(message);
        BSTR activity = bstr(L"SumResult");
        if (text != nullptr && activity != nullptr) {
            uia_.raise_notification_event(live, uia_notification_action_completed,
                                          uia_notification_most_recent, text, activity);
        }
        ole().free_string(text);
        ole().free_string(activity);
    }
    live->Release();
}

// As UI Automation asks of a window being destroyed: it lets go of the elements it holds, and
// those a client still holds answer that they are gone.
void FormProvider::window_destroyed() {
    if (uia_.return_raw_element_provider != nullptr && root_->available()) {
        uia_.return_raw_element_provider(hwnd_, 0, 0, nullptr);
    }
    disconnect();
}

void FormProvider::disconnect() {
    if (!root_->connected()) return;
    root_->disconnect();
    if (uia_.disconnect_provider != nullptr) uia_.disconnect_provider(root_);
}

std::unique_ptr<FormAutomation> make_form_automation(FormWindow& form) {
    const UiaFunctions& uia = system_uia_functions();
    if (uia.return_raw_element_provider == nullptr || !system_ole_functions().complete())
        return nullptr;
    return std::make_unique<FormProvider>(form, uia);
}

void install_form_automation() {
    set_form_automation_maker(&make_form_automation);
}
