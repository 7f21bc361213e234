#pragma once

// The Qt widget behind each of the platform layer's objects, for code that works on the Qt
// side of a form: its tests, its benchmarks.

#include "platform/core/t_form.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_button.h"
#include "platform/qt/controls/qt_edit.h"
#include "platform/qt/controls/qt_label.h"

inline QtLabel* qt(TLabel* control) {
    return dynamic_cast<QtLabel*>(control);
}
inline QtEdit* qt(TEdit* control) {
    return dynamic_cast<QtEdit*>(control);
}
inline QtButton* qt(TButton* control) {
    return dynamic_cast<QtButton*>(control);
}
inline FormWindow* qt(const TForm* form) {
    return &form->Window();
}
