// An entry ends while the player's control on the bus does not answer: the window goes on
// running its events meanwhile, takes no tick of the clock into the ending, and past the
// deadline goes on as if no player was found.

#include "platform/awaited_answer.h"
#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace velquist;
using namespace velquist::test;

class BusWaitTest : public QObject {
    Q_OBJECT
private slots:
    void endingWithAHungPlayerKeepsTheWindowRunning();
    void windowGoesWhileAHungCallRuns();
    void closingWaitsForTheHandler();
};

namespace {

constexpr int kShortTick = 20; // ms

// What a hung search and the test share: the search may outlive the window and the system.
struct Hang {
    std::atomic<int> searches{0};
    std::atomic<bool> letGo{false};
    std::atomic<bool> ended{false};
};

// The system whose search for the entry's player hangs, as a call to a player on the bus
// that never answers would, until the test lets it go (or long after any deadline). Like the
// real system's, the search waits through the window's way to wait, and keeps what it touches
// itself.
class HungSystem : public RecordingPlatform {
public:
    const std::shared_ptr<Hang> hang = std::make_shared<Hang>();
    Waiting* waiting = nullptr;

    ~HungSystem() override {
        hang->letGo = true;
        // The search ends before the test program does.
        while (hang->searches > 0 && !hang->ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    HungSystem() = default;
    HungSystem(const HungSystem&) = delete;
    HungSystem& operator=(const HungSystem&) = delete;

    void setWindowHost(WindowHost* window) override { waiting = window; }

    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override {
        return awaitAnswer(waiting, EntryPlayer{}, [hang = hang, launched] {
            ++hang->searches;
            for (int i = 0; i < 3000 && !hang->letGo; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            hang->ended = true;
            // Found, had it answered in time.
            return EntryPlayer{launched, true};
        });
    }
};

// One entry of a second's time (of short ticks) whose player has no window to be found.
void setUpEntry(HungSystem& system, MainWindow& window) {
    WorkingState& state = window.form().state();
    state.cmbSpc.append("a.spc");
    state.cmbTime.append("1");
    system.ordinaryFiles = {"/lists/a.spc"};
    PlayerIdentity player;
    player.process = 101;
    system.startedPlayers = {player};
    control<QTimer>(window, "Timer1").setInterval(kShortTick);
}

} // namespace

void BusWaitTest::endingWithAHungPlayerKeepsTheWindowRunning() {
    HungSystem system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setUpEntry(system, window);
    QTimer& clock = control<QTimer>(window, "Timer1");

    // A timer of the window's thread, looking whether it runs while the ending waits.
    bool ranWhileWaiting = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this,
            [&] { ranWhileWaiting = ranWhileWaiting || window.platform().waiting(); });
    probe.start(10);

    QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);
    QCOMPARE(system.launches.size(), 1u);
    QTRY_VERIFY_WITH_TIMEOUT(!clock.isActive(), 5000);

    QVERIFY(ranWhileWaiting);
    // The clock ticked on during the wait, but no tick began a second ending.
    QCOMPARE(system.hang->searches.load(), 1);
    // The player's answer did not come in time: nothing was found, nothing asked to end.
    QVERIFY(system.endings.empty());
    QVERIFY(!window.platform().waiting());
    system.hang->letGo = true;
}

// The window and its platform go while the call still runs on its thread: the program does
// not wait for a call that never answers to end, and the call, when it ends on its own,
// touches nothing of theirs.
void BusWaitTest::windowGoesWhileAHungCallRuns() {
    HungSystem system;
    {
        MainWindow window(system);
        setUpEntry(system, window);
        QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!control<QTimer>(window, "Timer1").isActive(), 5000);
        QCOMPARE(system.hang->searches.load(), 1);
    }
    QVERIFY(!system.hang->ended);
    system.hang->letGo = true;
    QTRY_VERIFY_WITH_TIMEOUT(system.hang->ended, 5000);
}

// The window is closed (by the window manager, a signal, the media controls) while a handler
// waits on another program: it closes once the handler is done, not in the middle of it.
void BusWaitTest::closingWaitsForTheHandler() {
    HungSystem system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setUpEntry(system, window);

    bool asked = false;
    bool closedAtOnce = true;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (!asked && window.platform().waiting()) {
            asked = true;
            closedAtOnce = window.close();
        }
    });
    probe.start(10);
    QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(asked, 5000);
    QVERIFY(!closedAtOnce);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    QVERIFY(!window.platform().waiting());
    QCOMPARE(system.hang->searches.load(), 1);
    system.hang->letGo = true;
}

QTEST_MAIN(BusWaitTest)
#include "bus_wait_test.moc"
