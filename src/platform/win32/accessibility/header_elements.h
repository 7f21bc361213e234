#pragma once

// The table's headers: a column's (its label, or, for a column without one, its name over the
// column, level with the header labels) and a row's (its label). Neither takes the focus.

#include <optional>
#include <string>

#include "platform/win32/accessibility/form_element.h"

// What a column's header and a row's share: a header item, a child of the table.
class HeaderElement : public FormElement {
protected:
    using FormElement::FormElement;

    void property_value(PROPERTYID property, VARIANT& value) const override {
        describe(property, value, UIA_HeaderItemControlTypeId);
    }
    FormElement* parent() override;
};

class ColumnHeaderElement final : public HeaderElement {
public:
    // With one reference, the caller's.
    ColumnHeaderElement(RootElement& root, int column) : HeaderElement(&root), column_(column) {}

    RECT bounds() const override;

private:
    ~ColumnHeaderElement() override = default;

    FormElement* sibling(int step) override;
    std::optional<int> runtime_number() const override { return 0x10000 + column_; }
    const TLabel* label() const override;
    std::wstring name() const override;

    int column_;
};

class RowHeaderElement final : public HeaderElement {
public:
    // With one reference, the caller's.
    RowHeaderElement(RootElement& root, int row) : HeaderElement(&root), row_(row) {}

    RECT bounds() const override;

private:
    ~RowHeaderElement() override = default;

    FormElement* sibling(int step) override;
    std::optional<int> runtime_number() const override { return 0x20000 + row_; }
    const TLabel* label() const override;
    std::wstring name() const override;

    int row_;
};
