// The window's font, and the controls scaled for the font and density the screen gives.

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/core/control_measures.h"
#include "platform/core/t_form.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_edit.h"

namespace {

int scale(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : TForm::designed_dpi;
}

// The designed face where it is installed, else DejaVu Sans. Naming a face that is not installed
// would send fontconfig on a costly search for substitutes that lands on DejaVu Sans anyway.
QString window_font_family() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
            return QLatin1String(family);
    }
    return QStringLiteral("DejaVu Sans");
}

}  // namespace

// The designed font height follows the screen density; loaded() measures what it gives.
// Every property is the window's own: a bold or italic desktop font would otherwise reach each
// number, and the bold headers would no longer stand out.
QFont window_font() {
    QFont font(window_font_family());
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setStyleName(QString());
    font.setPixelSize(static_cast<int>(
        std::lround(TForm::designed_font_pixels * screen_dpi() / TForm::designed_dpi)));
    return font;
}

void FormWindow::scale_controls(int measured_height) {
    const double dpi = screen_dpi();
    const auto scaled = [measured_height](int value) {
        return scale(value, measured_height, TForm::designed_text_height);
    };
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect designed = control->geometry();
        QRect bounds(QPoint(scaled(designed.left()), scaled(designed.top())),
                     QPoint(scaled(designed.left() + designed.width()) - 1,
                            scaled(designed.top() + designed.height()) - 1));
        if (const auto* edit = dynamic_cast<QtEdit*>(control))
            bounds.setHeight(edit->font_height());
        control->setGeometry(bounds);
        if (control->testAttribute(Qt::WA_SetFont)) {
            // A font of its own: designed in pixels, scaled in whole points. A label sized to its
            // text follows the new font from its new left edge.
            QFont font = control->font();
            font.setPointSize(
                header_points(font.pixelSize(), static_cast<int>(std::lround(dpi)),
                              static_cast<double>(measured_height) / TForm::designed_text_height));
            control->setFont(font);
        }
    }
}
