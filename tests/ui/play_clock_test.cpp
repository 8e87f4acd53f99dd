// The play clock Timer1 in the window: switching it, its ticks running the clock's handler,
// and ticks that arrive while a message box holds the program in its own event loop.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdint>

using namespace velquist;
using namespace velquist::test;

class PlayClockTest : public QObject {
    Q_OBJECT
private slots:
    void switchingOnStartsAFreshSecond();
    void switchingOffStopsIt();
    void ticksKeepTheViewCurrentWhileAMessageIsOpen();
    void listPlaysToItsEndThroughTheWindow();
    void entryEndsWhileAMissingFileMessageIsOpen();
    void holdKeepsTheRestOfTheSecond_data();
    void holdKeepsTheRestOfTheSecond();
};

namespace {

constexpr int kShortTick = 20; // ms: the tests count ticks, not seconds

QTimer& clockOf(MainWindow& window) {
    return control<QTimer>(window, "Timer1");
}

// Two entries whose files are present and whose player windows can be found.
void setUpTwoEntries(RecordingPlatform& system, WorkingState& state, const char* firstTime,
                     const char* secondTime) {
    state.cmbSpc.append("a.spc");
    state.cmbSpc.append("b.spc");
    state.cmbTime.append(firstTime);
    state.cmbTime.append(secondTime);
    system.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    system.windowsByTitle = {{"a.spc - WinSPC", 1}, {"b.spc - WinSPC", 2}};
}

} // namespace

void PlayClockTest::switchingOnStartsAFreshSecond() {
    RecordingPlatform system;
    MainWindow window(system);
    QTimer& clock = clockOf(window);
    window.platform().setClockRunning(true);
    QVERIFY(clock.isActive());
    // Once half the second has gone by, switching on the running clock again begins a whole
    // second: more is left of it than was left of the old one.
    QTRY_VERIFY_WITH_TIMEOUT(clock.remainingTime() < 500, 5000);
    const int leftOfTheOldSecond = clock.remainingTime();
    window.platform().setClockRunning(true);
    QVERIFY(clock.isActive());
    QVERIFY(clock.remainingTime() > leftOfTheOldSecond);
}

void PlayClockTest::switchingOffStopsIt() {
    RecordingPlatform system;
    MainWindow window(system);
    QTimer& clock = clockOf(window);
    clock.setInterval(kShortTick);
    int ticks = 0;
    connect(&clock, &QTimer::timeout, this, [&ticks] { ++ticks; });
    window.platform().setClockRunning(true);
    QTRY_VERIFY(ticks > 0);
    window.platform().setClockRunning(false);
    QVERIFY(!clock.isActive());
    const int stoppedAt = ticks;
    // A timer of the clock's period started now ticks five times: a tick of the clock still
    // due would have come before the first of them.
    QTimer witness;
    witness.setTimerType(clock.timerType());
    witness.setInterval(kShortTick);
    int witnessTicks = 0;
    connect(&witness, &QTimer::timeout, this, [&witnessTicks] { ++witnessTicks; });
    witness.start();
    QTRY_VERIFY_WITH_TIMEOUT(witnessTicks >= 5, 5000);
    QCOMPARE(ticks, stoppedAt);
}

// A handler appends and sets texts while a message box is open: each tick that arrives in
// the box's event loop shows them, and nothing is lost or shown twice when the box closes.
void PlayClockTest::ticksKeepTheViewCurrentWhileAMessageIsOpen() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WorkingState& state = window.form().state();
    QTimer& clock = clockOf(window);
    clock.setInterval(kShortTick);
    int ticks = 0;
    connect(&clock, &QTimer::timeout, this, [&ticks] { ++ticks; });
    auto& names = box(window, "cmbSpc");

    bool firstShown = false;
    bool secondShown = false;
    whenModalOpens([&](QWidget& modal) {
        state.cmbSpc.append("a.spc");
        state.cmbSpc.append("b.spc");
        state.cmbSpc.currentText = "b.spc";
        const int seen = ticks;
        firstShown = QTest::qWaitFor(
            [&] {
                return ticks > seen && names.count() == 2 &&
                       names.currentText() == QLatin1String("b.spc");
            },
            2000);
        state.cmbSpc.append("c.spc");
        state.cmbSpc.currentText = "c.spc";
        const int later = ticks;
        secondShown = QTest::qWaitFor(
            [&] {
                return ticks > later + 1 && names.count() == 3 &&
                       names.currentText() == QLatin1String("c.spc");
            },
            2000);
        modal.close();
    });
    window.platform().setClockRunning(true);
    window.platform().showMessage("Error posting message.", MessageStyle::Plain);
    window.platform().setClockRunning(false);

    QVERIFY(firstShown);
    QVERIFY(secondShown);
    QCOMPARE(items(names), QStringList({"a.spc", "b.spc", "c.spc"}));
    QCOMPARE(names.currentText(), QStringLiteral("c.spc"));
}

// Two entries play one after the other; the boxes follow the entry being played.
void PlayClockTest::listPlaysToItsEndThroughTheWindow() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WorkingState& state = window.form().state();
    setUpTwoEntries(system, state, "2", "3");
    QTimer& clock = clockOf(window);
    clock.setInterval(kShortTick);

    QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);
    QCOMPARE(system.launches.size(), 1u); // the first entry starts at once
    QCOMPARE(box(window, "cmbSpc").currentText(), QStringLiteral("a.spc"));
    QCOMPARE(box(window, "cmbTime").currentText(), QStringLiteral("2"));
    QVERIFY(clock.isActive());

    QTRY_VERIFY_WITH_TIMEOUT(!clock.isActive(), 5000);
    QCOMPARE(system.closeRequests, std::vector<WindowId>({1, 2}));
    QCOMPARE(system.launches.size(), 2u);
    QCOMPARE(state.txtSpcCount, 1);
    QCOMPARE(box(window, "cmbSpc").currentText(), QStringLiteral("b.spc"));
    QCOMPARE(box(window, "cmbTime").currentText(), QStringLiteral("3"));
}

// "Play" is clicked again while an entry plays, but its file has gone: the message box opens
// and the clock goes on underneath it. The entry's time comes while the box is open: its
// player is closed and the next entry starts, and the window shows that entry at once.
void PlayClockTest::entryEndsWhileAMissingFileMessageIsOpen() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WorkingState& state = window.form().state();
    setUpTwoEntries(system, state, "3", "100");
    QTimer& clock = clockOf(window);
    clock.setInterval(kShortTick);

    QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);
    QCOMPARE(system.launches.size(), 1u); // the first entry starts at once
    system.ordinaryFiles.erase("/lists/a.spc");

    bool nextStartedUnderBox = false;
    QString timeUnderBox;
    QString nameUnderBox;
    QString boxText;
    whenModalOpens([&](QWidget& modal) {
        if (auto* message = qobject_cast<QMessageBox*>(&modal)) {
            boxText = message->text();
        }
        nextStartedUnderBox = QTest::qWaitFor([&] { return system.launches.size() == 2; }, 3000);
        timeUnderBox = box(window, "cmbTime").currentText();
        nameUnderBox = box(window, "cmbSpc").currentText();
        modal.close();
    });
    QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);

    QCOMPARE(boxText, QStringLiteral("The file in the text box does not exist."));
    QVERIFY(nextStartedUnderBox);
    QCOMPARE(timeUnderBox, QStringLiteral("100"));
    QCOMPARE(nameUnderBox, QStringLiteral("b.spc"));
    QCOMPARE(system.closeRequests, std::vector<WindowId>({1}));
    QCOMPARE(state.txtSpcCount, 1);
    QVERIFY(clock.isActive());
    QCOMPARE(box(window, "cmbTime").currentText(), QStringLiteral("100"));
    QCOMPARE(box(window, "cmbSpc").currentText(), QStringLiteral("b.spc"));
    QCOMPARE(box(window, "cmbSpc").count(), 2);
    window.platform().setClockRunning(false);
}

void PlayClockTest::holdKeepsTheRestOfTheSecond_data() {
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("restOfSecond"); // the first tick comes after the rest of the second
    QTest::addRow("released") << "release" << true << true;
    QTest::addRow("switched on after the release") << "release on" << true << false;
    QTest::addRow("switched on while held") << "on" << true << false;
    QTest::addRow("switched off while held") << "off release" << false << false;
}

// A pause holds the clock within its second: what was counted of the second is told, and
// once released the next tick comes when the rest of that second has gone by; then whole
// seconds again. Switching the clock on or off meanwhile begins afresh.
void PlayClockTest::holdKeepsTheRestOfTheSecond() {
    QFETCH(QString, then);
    QFETCH(bool, active);
    QFETCH(bool, restOfSecond);
    RecordingPlatform system;
    MainWindow window(system);
    QTimer& clock = clockOf(window);
    window.platform().setClockRunning(true);
    QTRY_VERIFY_WITH_TIMEOUT(clock.remainingTime() < 700, 5000);
    const std::uint32_t counted = window.platform().holdClock();
    QVERIFY(!clock.isActive());
    QVERIFY2(counted >= 300 && counted < 1000, qPrintable(QString::number(counted)));

    for (const QString& step : then.split(QLatin1Char(' '))) {
        if (step == QLatin1String("release")) {
            window.platform().releaseClock();
        } else {
            window.platform().setClockRunning(step == QLatin1String("on"));
        }
    }
    QCOMPARE(clock.isActive(), active);
    if (!active) {
        return;
    }
    QCOMPARE(clock.interval(), restOfSecond ? 1000 - static_cast<int>(counted) : 1000);
    QSignalSpy ticks(&clock, &QTimer::timeout);
    QVERIFY(ticks.wait(5000));
    QCOMPARE(clock.interval(), 1000);
}

QTEST_MAIN(PlayClockTest)
#include "play_clock_test.moc"
