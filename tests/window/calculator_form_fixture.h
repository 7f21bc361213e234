#pragma once

// What the window's Qt tests share: a fresh form for each test, the ways to read and fill it,
// and the start-up all of them run under. Each area's tests derive their class from the fixture
// and start with run_calculator_form_test.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/launch_options.h"
#include "platform/core/t_application.h"
#include "platform/qt/controls/qt_widgets.h"
#include "window/calculator_form.h"

const char* const race_ids[] = {"Barbarian", "Dwarf",  "Elf",   "Gnome",
                                "Halfelf",   "Hobbit", "Human", "Troll"};
struct Column {
    const char* id;
    const char* caption;
    int left;
    int stored_width;
};
// In declaration (computation) order; note INT at 300 and WIS at 250.
const Column columns[] = {{"Str", "STR:", 100, 30}, {"Dex", "DEX:", 150, 30},
                          {"Con", "CON:", 200, 31}, {"Int", "INT:", 300, 26},
                          {"Wis", "WIS:", 250, 29}, {"Cha", "CHA:", 350, 30}};

inline QColor background(QWidget* widget) {
    return widget->palette().color(widget->backgroundRole());
}

class CalculatorFormFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TCalculatorForm> form;
    FormWindow* window() const { return qt(form.get()); }

    // QtLabel and QtEdit have no meta-object of their own: found as the Qt widgets they are.
    QtLabel* label(const QString& name) const {
        return dynamic_cast<QtLabel*>(window()->findChild<QLabel*>(name));
    }
    QString caption(const QString& name) const { return label(name)->text(); }
    QStringList totals() const {
        QStringList texts;
        for (const char* race : race_ids) texts << caption(QString(race) + "SumLbl");
        return texts;
    }
    QStringList lime_totals() const {
        QStringList lime;
        for (const char* race : race_ids) {
            QtLabel* total = label(QString(race) + "SumLbl");
            if (background(total) == QColor(0, 255, 0)) lime << race;
        }
        return lime;
    }
    void set_entries(const QStringList& texts) {  // Str Dex Con Int Wis Cha
        for (int i = 0; i < 6; ++i) {
            window()->findChild<QLineEdit*>(QString(columns[i].id) + "Edt")->setText(texts[i]);
        }
    }
    void show_and_activate() {
        window()->show();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    // Qt Test finds these in the derived class's meta-object and runs them around each test.
private slots:
    void init() { form = std::make_unique<TCalculatorForm>(); }
    void cleanup() { form.reset(); }
};

// Runs the tests of `Test` under the application as the launcher starts it maximized.
template <typename Test>
int run_calculator_form_test(int argc, char** argv) {
    // The launcher's -maximized reaches the application among Qt's own options.
    std::vector<char*> arguments(argv, argv + argc);
    char maximized[] = "-maximized";
    char style[] = "-style=fusion";
    arguments.insert(arguments.begin() + 1, {maximized, style});
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    // Read as the launcher's command line: what follows is Qt Test's (-functions, a test's name).
    const std::vector<std::string_view> words(arguments.begin(), arguments.begin() + 3);
    const LaunchOptions options = parse_launch_options(words, platform_options());
    if (options.request != LaunchOptions::Request::run ||
        options.show_state != ShowState::maximized) {
        qCritical("-maximized was not read from the arguments beside Qt's");
        return 1;
    }
    TApplication application(count, arguments.data(), options.show_state);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
