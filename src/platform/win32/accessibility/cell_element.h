#pragma once

// A cell of the table (the GridItem and TableItem patterns), headed by its row's header and
// its column's. Named by the number it shows: its headers say what it is (the name the form
// gives its label, "Barbarian STR", is for MSAA, which knows no table). The form's table keys
// give a cell the keyboard focus (F6, then the arrows; table_keyboard.h).

#include <optional>
#include <string>

#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/form_element.h"

class CellElement final : public ElementWith<IGridItemProvider, ITableItemProvider> {
public:
    // With one reference, the caller's.
    CellElement(RootElement& root, int row, int column)
        : ElementWith(&root), row_(row), column_(column) {}

    RECT bounds() const override;

    // IGridItemProvider
    HRESULT STDMETHODCALLTYPE get_Row(int* out) override { return answer_number(out, row_); }
    HRESULT STDMETHODCALLTYPE get_Column(int* out) override { return answer_number(out, column_); }
    HRESULT STDMETHODCALLTYPE get_RowSpan(int* out) override { return answer_number(out, 1); }
    HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* out) override { return answer_number(out, 1); }
    HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** out) override;

    // ITableItemProvider
    HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** out) override;

private:
    ~CellElement() override = default;

    IUnknown* pattern(PATTERNID id) override;
    void property_value(PROPERTYID property, VARIANT& value) const override;
    FormElement* parent() override;
    FormElement* sibling(int step) override;
    std::optional<int> runtime_number() const override {
        return 0x1000000 + row_ * 0x1000 + column_;
    }
    const TLabel* label() const override;
    std::wstring name() const override;

    int row_;
    int column_;
};

// Where the cell that has the keyboard focus stands, if one has it.
std::optional<TableLayout::Place> focused_cell(const TableLayout& table);
