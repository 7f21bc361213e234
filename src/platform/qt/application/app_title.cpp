/*
 * Hands the path to the core's title rule as UTF-16, together with a function that lower-cases
 * text through QString, and converts the result back.
 */
#include "platform/qt/application/app_title.h"

#include <QStringView>
#include <cstddef>

#include "platform/core/app_title.h"

QString title_from_path(const QString& path) {
    const QStringView units(path);
    const std::u16string title = title_from_path(
        {units.utf16(), static_cast<std::size_t>(units.size())}, u"/",
        [](std::u16string_view text) {
            return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))
                .toLower()
                .toStdU16String();
        });
    return QString::fromStdU16String(title);
}
