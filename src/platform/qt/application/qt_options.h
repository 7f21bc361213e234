#pragma once

// Qt's own command-line options, which the calculator accepts and leaves to Qt: the options of
// Qt's application classes (QGuiApplication, QApplication) and of its X11 platform plugin, as
// their documentation for Qt 6.4 lists them. The list is what platform_options() answers.
