// The second yardstick for start-up: the calculator's content built straight on Qt, with none of
// the program's own layer: fourteen bold captions, 56 white number boxes, six entries and a
// button in the window font. What the calculator costs beyond this is the program's own work.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

QLabel* caption(QWidget* window, const QString& text, int left, int top, const QFont& bold) {
    auto* label = new QLabel(text, window);
    label->setFont(bold);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel* number(QWidget* window, int value, int left, int top, int width) {
    auto* label = new QLabel(QString::number(value), window);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setGeometry(left, top, width, 13);
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    QFont bold = font;
    bold.setBold(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Korvane Calculator"));
    window.move(203, 103);
    window.resize(485, 249);
    const int columns[] = {100, 150, 200, 250, 300, 350};
    const char* headers[] = {"STR:", "DEX:", "CON:", "WIS:", "INT:", "CHA:"};
    const char* races[] = {
        "Barbarian:", "Dwarf:", "Elf:", "Gnome:", "Half-elf:", "Hobbit:", "Human:", "Troll:"};
    for (int column = 0; column < 6; ++column) {
        caption(&window, QLatin1String(headers[column]), columns[column], 5, bold);
        (new QLineEdit(QStringLiteral("1"), &window))->setGeometry(columns[column], 20, 30, 21);
    }
    for (int row = 0; row < 8; ++row) {
        const int top = 50 + 20 * row;
        caption(&window, QLatin1String(races[row]), 26, top, bold);
        for (const int left : columns) number(&window, 10 + row, left, top, 30);
        number(&window, 60 + row, 400, top, 60);
    }
    (new QPushButton(QStringLiteral("SUM"), &window))->setGeometry(400, 20, 60, 21);
    window.show();
    return QApplication::exec();
}
