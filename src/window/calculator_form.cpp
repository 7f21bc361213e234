#include "window/calculator_form.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "sheet/compute_sheet.h"
#include "sheet/sheet_table.h"
#include "window/calculator_form_description.h"
#include "window/form_sheet.h"

namespace {

template <class Control>
Control* place(TForm& form, const ControlDescription& description) {
    auto* control = new Control(form.client());
    control->setObjectName(to_qstring(description.name));
    control->setGeometry(description.left, description.top, description.width, description.height);
    if (!description.accessible_name.empty()) {
        control->setAccessibleName(to_qstring(description.accessible_name));
    }
    if (description.tab_order >= 0) form.SetTabOrder(control, description.tab_order);
    return control;
}

void dress(TLabel& label, const ControlDescription& description, const QFont& header_font) {
    switch (description.look) {
        case Look::column_header:
        case Look::row_header:
            label.setFont(header_font);
            label.SetAlignment(description.look == Look::row_header ? TAlignment::taRightJustify
                                                                    : TAlignment::taLeftJustify);
            break;
        default:
            label.SetAlignment(TAlignment::taCenter);
            label.SetColor(clWhite);
            break;
    }
    label.SetCaption(description.text);
    label.SetAutoSize(description.look == Look::column_header);
}

void dress(TEdit& edit, const ControlDescription& description, const QFont& /*header_font*/) {
    edit.SetText(description.text);
}

void dress(TButton& button, const ControlDescription& description, const QFont& /*header_font*/) {
    button.SetCaption(description.text);
}

// The bold fallback font is wider than the designed one ("Barbarian:" needs 65 pixels of the
// 60): a row header that would cut its caption grows to the left, its right edge fixed.
void widen_row_headers(const TCalculatorForm& form) {
    for (const ControlDescription& description : calculator_form_description) {
        if (description.look != Look::row_header) continue;
        TLabel* label = form.*std::get<TLabel * TCalculatorForm::*>(description.member);
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QRect bounds = label->geometry();
        if (needed > bounds.width()) {
            bounds.setLeft(std::max(0, bounds.right() + 1 - needed));
            label->setGeometry(bounds);
        }
    }
}

}  // namespace

TCalculatorForm::TCalculatorForm() {
    SetCaption("Korvane Calculator");
    SetBounds(203, 103, 485, 249);

    // Headers carry the window font in bold, at its designed size.
    QFont header_font = font();
    header_font.setPixelSize(designed_font_pixels);
    header_font.setBold(true);

    for (const ControlDescription& description : calculator_form_description) {
        std::visit(
            [&](auto member) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                auto* control = place<Control>(*this, description);
                dress(*control, description, header_font);
                this->*member = control;
            },
            description.member);
    }
    SumBtn->OnClick = [this](QObject* sender) { SumBtnClick(sender); };
    // Cells take no focus, so the whole sheet has a key of its own, shown in the menu.
    auto* copy_table = new QAction(QStringLiteral("Copy Table"), this);
    copy_table->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy_table->setShortcutVisibleInContextMenu(true);
    connect(copy_table, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(to_qstring(sheet_table(FormSheet(*this))));
    });
    addAction(copy_table);
    for (const ControlDescription& description : calculator_form_description) {
        if (description.look != Look::cell && description.look != Look::total) continue;
        TLabel* label = this->*std::get<TLabel * TCalculatorForm::*>(description.member);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this,
                [this, label, copy_table](QPoint at) { show_sheet_menu(*label, at, copy_table); });
    }
    Loaded();
    widen_row_headers(*this);
    SetAccessibleGrid(FormSheet(*this).accessible_grid());
}

void TCalculatorForm::show_sheet_menu(const TLabel& label, QPoint at, QAction* copy_table) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy"),
                   [&label] { QGuiApplication::clipboard()->setText(label.text()); });
    menu.addAction(copy_table);
    menu.exec(label.mapToGlobal(at));
}

void TCalculatorForm::SumBtnClick(QObject* /*Sender*/) {
    FormSheet sheet(*this);
    compute_sheet(sheet);
    sheet.describe_cheapest();
    // Heard where the user is, on SUM, without moving to the totals.
    Announce(sheet.cheapest());
}
