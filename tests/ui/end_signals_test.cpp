// SIGTERM, SIGINT and SIGHUP end the program as closing its window does, through the same
// handlers the program installs: the event loop ends normally and a player held by a pause
// is continued first, also when a message box waits for the user.

#include "platform/fake/recording_platform.h"
#include "ui/qt/end_signals.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QTest>
#include <QTimer>

#include <csignal>

#include <optional>
#include <signal.h>
#include <string>
#include <vector>

using namespace velquist;
using namespace velquist::test;

class EndSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalClosesTheWindowAndLetsThePlayerGo_data();
    void signalClosesTheWindowAndLetsThePlayerGo();
    void handlersAreTakenBackWithIt();
};

void EndSignalsTest::signalClosesTheWindowAndLetsThePlayerGo_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("duringMessage"); // while a message box waits for the user
    QTest::addRow("SIGTERM") << SIGTERM << false;
    QTest::addRow("SIGINT") << SIGINT << false;
    QTest::addRow("SIGHUP") << SIGHUP << false;
    QTest::addRow("SIGTERM during a message") << SIGTERM << true;
}

void EndSignalsTest::signalClosesTheWindowAndLetsThePlayerGo() {
    QFETCH(int, signal);
    QFETCH(bool, duringMessage);
    // As the program is started from a desktop: none of them ignored.
    std::signal(signal, SIG_DFL);

    RecordingPlatform system;
    PlayerIdentity player;
    player.process = 101;
    system.startedPlayers = {player};
    system.pauseMeans[101] = PlayerPause::Suspended;
    MainWindow window(system);
    WorkingState& state = window.form().state();
    state.cmbSpc.append("a.spc");
    state.cmbTime.append("120");
    system.ordinaryFiles.insert("/lists/a.spc");
    // The program's own wiring (main.cpp).
    EndSignals endSignals;
    QVERIFY(endSignals.installed());
    connect(&endSignals, &EndSignals::endRequested, &window, &MainWindow::close);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button(window, "cmdPlay").click();
    button(window, "cmdPause").click();
    QCOMPARE(system.pauses, std::vector<std::string>({"pause 101 suspended"}));

    bool messageShown = false;
    if (duringMessage) {
        // A list that cannot be read: its message waits for the user when the signal comes.
        window.platform().replaceFileChooser(
            [](const std::string&, const std::vector<FileFilter>&) {
                return std::vector<std::string>{"/lists/missing.spl"};
            });
        whenModalOpens([signal, &messageShown](QWidget&) {
            messageShown = true;
            std::raise(signal);
        });
        QTimer::singleShot(0, &window, [&window] { button(window, "cmdOpen").click(); });
    } else {
        QTimer::singleShot(0, &window, [signal] { std::raise(signal); });
    }
    // Should the signal not end the event loop, this ends it with a failure.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, qApp, [] { QApplication::exit(1); });
    failsafe.start(10000);
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!window.isVisible());
    QCOMPARE(system.pauses,
             std::vector<std::string>({"pause 101 suspended", "resume 101 suspended"}));
    QCOMPARE(messageShown, duringMessage);
}

// Once the handlers are gone, a signal has its default action again: seen here through the
// disposition, not by dying of it.
void EndSignalsTest::handlersAreTakenBackWithIt() {
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGINT, SIG_IGN); // ignored when the program started: it stays ignored
    {
        EndSignals endSignals;
        QVERIFY(endSignals.installed());
        struct sigaction hup {};
        struct sigaction interrupt {};
        QCOMPARE(sigaction(SIGHUP, nullptr, &hup), 0);
        QCOMPARE(sigaction(SIGINT, nullptr, &interrupt), 0);
        QVERIFY(hup.sa_handler != SIG_DFL && hup.sa_handler != SIG_IGN);
        QVERIFY(interrupt.sa_handler == SIG_IGN);
    }
    struct sigaction hup {};
    QCOMPARE(sigaction(SIGHUP, nullptr, &hup), 0);
    QVERIFY(hup.sa_handler == SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

QTEST_MAIN(EndSignalsTest)
#include "end_signals_test.moc"
