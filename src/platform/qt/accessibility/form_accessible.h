#pragma once

// What assistive technology sees of a form's window: a frame named by its caption, holding the
// client area and the scroll bars that show; the client area lists its controls, the table in
// place of its labels, in screen order.

#include <QString>

class QAccessibleInterface;
class QObject;

// Accessibility factory for the window and its client area.
QAccessibleInterface* form_accessible(const QString& class_name, QObject* object);
