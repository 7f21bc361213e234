// A quit signal ends the program even when its event loop is stuck in a handler that never
// returns: a child process that prepares its process and builds the application as the program
// does, takes SIGTERM and then spins must be gone within three seconds, with exit code 0.

#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/core/process.h"
#include "platform/core/t_application.h"

class QuitSignalTest : public QObject {
    Q_OBJECT

private slots:
    void quit_signal_ends_a_stuck_program() {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            int argc = 1;
            char name[] = "korvane";
            char* argv[] = {name, nullptr};
            prepare_process();
            TApplication application(argc, argv);
            std::raise(SIGTERM);
            // Stuck: the event loop never runs again.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < until) {
            }
            _exit(3);
        }
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            QFAIL("the program was still running three seconds after SIGTERM");
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_APPLESS_MAIN(QuitSignalTest)

#include "quit_signal_test.moc"
