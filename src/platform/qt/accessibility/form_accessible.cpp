#include "platform/qt/accessibility/form_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/qt/accessibility/table_accessible.h"
#include "platform/qt/controls/announcer.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_label.h"

namespace {

// The window: the client area, the scroll bars and the notification while they show.
class FormAccessible : public QAccessibleWidget {
public:
    // No description: how the keyboard reaches the table is said with the first SUM's result,
    // on every platform (sheet_for_screen_readers.h).
    explicit FormAccessible(FormWindow* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> all = children();
        if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(all[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> all = children();
        const auto found = std::find_if(all.begin(), all.end(), [child](QWidget* widget) {
            return child != nullptr && child->object() == widget;
        });
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    std::vector<QWidget*> children() const {
        const auto* form = static_cast<const FormWindow*>(widget());
        std::vector<QWidget*> all{form->client()};
        for (const QScrollBar* bar : {form->horizontalScrollBar(), form->verticalScrollBar()}) {
            // The bar sits in a container of Qt's, which shows and hides with it.
            if (bar->isVisible()) all.push_back(bar->parentWidget());
        }
        // A notification while it shows: it names the window as its parent.
        for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (dynamic_cast<Announcer*>(child) != nullptr && !child->isHidden()) {
                all.push_back(child);
            }
        }
        return all;
    }
};

// The client area: its controls, the table in place of its cells and row headers, and the
// table's column headers, in screen order, top to bottom and left to right.
class ClientAccessible : public QAccessibleWidget {
public:
    ClientAccessible(QWidget* client, FormWindow* form)
        : QAccessibleWidget(client, QAccessible::Client), form_(form) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(form_);
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> all = children();
        return index >= 0 && index < static_cast<int>(all.size())
                   ? all[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> all = children();
        const auto found = std::find(all.begin(), all.end(), child);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    std::vector<QAccessibleInterface*> children() const {
        std::vector<std::pair<QRect, QAccessibleInterface*>> placed;
        const auto in_client = [this](const QRect& global) {
            return QRect(widget()->mapFromGlobal(global.topLeft()), global.size());
        };
        TableAccessible* table = table_accessible(*form_);
        const QRect table_place = table != nullptr ? in_client(table->rect()) : QRect();
        for (QWidget* control : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden() || place_in_table(control)) continue;
            if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control)) {
                placed.emplace_back(control->geometry(), item);
            }
        }
        if (table != nullptr) {
            placed.emplace_back(table_place, table);
            for (QAccessibleInterface* header : table->named_headers()) {
                placed.emplace_back(in_client(header->rect()), header);
            }
        }
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.top(), a.first.left()) <
                   std::pair(b.first.top(), b.first.left());
        });
        std::vector<QAccessibleInterface*> all;
        all.reserve(placed.size());
        for (const auto& [rect, item] : placed) all.push_back(item);
        return all;
    }

    // Where a label stands in the table: a cell or a row header is the table's child, not the
    // client area's.
    std::optional<TableLayout::Place> place_in_table(QWidget* control) const {
        const auto* label = dynamic_cast<const QtLabel*>(control);
        return label != nullptr ? form_->table_layout().place_of(label) : std::nullopt;
    }

    FormWindow* form_;
};

}  // namespace

QAccessibleInterface* form_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("QScrollArea")) {
        auto* form = dynamic_cast<FormWindow*>(object);
        return form != nullptr ? new FormAccessible(form) : nullptr;
    }
    if (class_name == QLatin1String("QWidget")) {
        auto* client = qobject_cast<QWidget*>(object);
        QWidget* viewport = client != nullptr ? client->parentWidget() : nullptr;
        auto* form =
            viewport != nullptr ? dynamic_cast<FormWindow*>(viewport->parentWidget()) : nullptr;
        if (form != nullptr && form->client() == client) return new ClientAccessible(client, form);
    }
    return nullptr;
}
