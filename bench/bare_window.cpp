// The yardstick for start-up: a bare Qt window of the calculator's size with 77 plain labels.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.move(203, 103);
    window.resize(485, 249);
    for (int i = 0; i < 77; ++i) {
        auto* label = new QLabel(QString::number(i), &window);
        label->setGeometry(10 + (i % 9) * 50, 10 + (i / 9) * 20, 40, 13);
    }
    window.show();
    return QApplication::exec();
}
