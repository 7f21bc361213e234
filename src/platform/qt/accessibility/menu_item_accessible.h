#pragma once

// What assistive technology sees of an item of a context menu: named by its caption alone, the
// key that does the same given as its shortcut (AT-SPI's key binding), never inside its name.
// Qt's own edit menu writes the key into the caption after a tab ("&Undo\tCtrl+Z"), which a
// screen reader would read out as part of the name.

#include <QAccessible>
#include <QString>

class QObject;

// Accessibility factory for an action shown in a menu.
QAccessibleInterface* menu_item_accessible(const QString& class_name, QObject* object);

// A caption as the item is named: the part before the tab, its mnemonic marks dropped ("&&" is
// one "&"); and the key a caption names after its tab, or none.
QString menu_item_name(const QString& caption);
QString menu_item_key(const QString& caption);
