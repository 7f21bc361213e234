// The yardstick for start-up: a bare Qt window of the calculator's size showing one label, the
// least any Qt window showing text costs.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.move(203, 103);
    window.resize(485, 249);
    auto* label = new QLabel(QStringLiteral("66"), &window);
    label->setGeometry(400, 50, 60, 13);
    window.show();
    return QApplication::exec();
}
