#pragma once

// The form's grid of labels as a table (the Grid and Table patterns), over its headers and
// cells as they are seen on the screen. Its children, in the tree's order: its column headers,
// then each row's header and cells.

#include <optional>

#include "platform/win32/accessibility/form_element.h"

class TableElement final : public ElementWith<IGridProvider, ITableProvider> {
public:
    // With one reference, the caller's.
    explicit TableElement(RootElement& root) : ElementWith(&root) {}

    RECT bounds() const override;

    // IGridProvider
    HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                      IRawElementProviderSimple** out) override;
    HRESULT STDMETHODCALLTYPE get_RowCount(int* out) override { return answer_number(out, rows()); }
    HRESULT STDMETHODCALLTYPE get_ColumnCount(int* out) override {
        return answer_number(out, columns());
    }

    // ITableProvider
    HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(enum RowOrColumnMajor* out) override;

private:
    ~TableElement() override = default;

    IUnknown* pattern(PATTERNID id) override;
    void property_value(PROPERTYID property, VARIANT& value) const override {
        describe(property, value, UIA_TableControlTypeId);
    }
    FormElement* parent() override;
    int child_count() const override;
    FormElement* child(int index) override;
    FormElement* sibling(int step) override;
    std::optional<int> runtime_number() const override { return 1; }
};

// The table's children, none without a table.
int table_child_count(const FormElement& any);
// The child at `index`, new with one reference, the caller's; none outside.
FormElement* table_child(RootElement& root, int index);
// Where the element of `row` and `column` stands among them: row -1 for a column header,
// column -1 for a row header.
int table_child_index(const FormElement& any, int row, int column);
