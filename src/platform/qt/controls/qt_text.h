#pragma once

// The program keeps its texts as UTF-8 std::string; Qt widgets hold QString.

#include <QString>
#include <string>
#include <string_view>

inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string to_std_string(const QString& text) {
    return text.toStdString();
}
