#pragma once

// The application title made from the executable's path by the platform core's rule, with
// "/" as the only separator and Qt's case rules: the file name after the last "/",
// cut at its first ".", every character after the first in lower case. "/opt/Korvane.Calc.bin"
// gives "Korvane".

#include <QString>

QString title_from_path(const QString& path);
