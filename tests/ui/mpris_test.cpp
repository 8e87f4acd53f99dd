// The window as a media player on the test's own session bus, read and driven through a
// second connection as the desktop's media controls would: the properties in each state of
// play, the signals that tell of changes, and the commands.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"
#include "window_test_support.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>

using namespace velquist;
using namespace velquist::test;

namespace {

const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Receives the player's PropertiesChanged and Seeked signals.
class SignalLog : public QObject {
    Q_OBJECT
public:
    QList<QStringList> changedNames; // the names of the properties in each PropertiesChanged
    QList<qlonglong> seeks;

public slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
        if (interface == kPlayer) {
            QStringList names = changed.keys();
            names.sort();
            changedNames.append(names);
        }
    }
    void seeked(qlonglong position) { seeks.append(position); }
};

} // namespace

class MprisTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void propertiesInEachState_data();
    void propertiesInEachState();
    void changesAreSignalled_data();
    void changesAreSignalled();
    void positionJumpsAreSignalled();
    void commandsReachTheList();
    void onlyLocalFileAddressesAreOpened_data();
    void onlyLocalFileAddressesAreOpened();
    void aSecondStartHandsOverInOneCall();
    void aSecondServiceCannotTakeTheName();

private:
    // Runs the actions, each word one: open, play (the window's button), tick; and the media
    // controls' next, previous, stop, pause, playpause and mprisplay (their Play).
    void act(const QString& actions);
    // Calls a command of the player interface and waits until the window has run it.
    void command(const QString& method);
    // Waits until the window has run every command the bus has queued so far.
    void awaitQueuedCommands();
    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {});
    QVariantMap playerProperties();

    RecordingPlatform* system_ = nullptr;
    MainWindow* window_ = nullptr;
    QDBusConnection client_{QString()};
};

void MprisTest::init() {
    system_ = new RecordingPlatform;
    system_->ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    system_->fileContents["/lists/two.spl"] = {true, "a.spc,002\r\nb.spc,xyz\r\n", {}};
    // Each started player shows a window titled as the entry's end looks for it.
    system_->onLaunch = [this](const RecordingPlatform::Launch& launch) {
        system_->windowsByTitle[launch.path.substr(launch.path.rfind('/') + 1) + " - WinSPC"] = 7;
    };
    window_ = new MainWindow(*system_);
    auto* service = new MprisService(*window_, QDBusConnection::sessionBus());
    QVERIFY(service->publish());
    client_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    QVERIFY(client_.isConnected());
}

void MprisTest::cleanup() {
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    delete window_; // the service with it, which gives its name back
    delete system_;
    QDBusConnection::sessionBus().unregisterService(kMprisServiceName);
}

void MprisTest::act(const QString& actions) {
    for (const QString& action : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (action == QLatin1String("open")) {
            window_->openLists({QStringLiteral("/lists/two.spl")});
        } else if (action == QLatin1String("play")) {
            button(*window_, "cmdPlay").click();
        } else if (action == QLatin1String("tick")) {
            // What a tick of the clock does, without waiting a second for it.
            window_->form().Timer1_Timer();
            window_->showState();
        } else if (action == QLatin1String("next")) {
            command(QStringLiteral("Next"));
        } else if (action == QLatin1String("previous")) {
            command(QStringLiteral("Previous"));
        } else if (action == QLatin1String("stop")) {
            command(QStringLiteral("Stop"));
        } else if (action == QLatin1String("pause")) {
            command(QStringLiteral("Pause"));
        } else if (action == QLatin1String("playpause")) {
            command(QStringLiteral("PlayPause"));
        } else if (action == QLatin1String("mprisplay")) {
            command(QStringLiteral("Play"));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
        }
    }
}

// The call is answered at once; the command runs from the window's event loop, which shows
// the state after each command it runs.
void MprisTest::command(const QString& method) {
    QSignalSpy shown(window_, &MainWindow::stateShown);
    call(kPlayer, method);
    QVERIFY(shown.count() > 0 || shown.wait(30000));
}

// Commands run one at a time in the order they came: once a Stop, which does nothing while
// nothing plays, has run, so has every command queued before it.
void MprisTest::awaitQueuedCommands() {
    QVERIFY(!window_->form().state().clock.on());
    command(QStringLiteral("Stop"));
}

// A call through the client connection; the window answers from this thread's event loop.
QDBusMessage MprisTest::call(const QString& interface, const QString& method,
                             const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kMprisServiceName, kMprisObjectPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = client_.asyncCall(message);
    // An unanswered call ends in an error reply of its own, which the checks then see.
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 30000)) {
        qWarning("no answer to %s", qPrintable(method));
    }
    return pending.reply();
}

QVariantMap MprisTest::playerProperties() {
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("GetAll"), {kPlayer});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    properties[QStringLiteral("Metadata")] =
        qdbus_cast<QVariantMap>(properties.value(QStringLiteral("Metadata")));
    return properties;
}

void MprisTest::propertiesInEachState_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("canPlay");
    QTest::addColumn<bool>("canGoNext");
    QTest::addColumn<bool>("canPause");
    QTest::addColumn<bool>("canGoPrevious");
    QTest::addColumn<qlonglong>("position");
    QTest::addColumn<QString>("title");    // empty: no metadata at all
    QTest::addColumn<qlonglong>("length"); // -1: none

    QTest::addRow("no list") << ""
                             << "Stopped" << false << false << false << false << 0LL << "" << -1LL;
    QTest::addRow("a list opened")
        << "open"
        << "Stopped" << true << false << false << false << 0LL << "" << -1LL;
    QTest::addRow("first entry playing")
        << "open play tick"
        << "Playing" << true << true << true << false << 1000000LL << "a.spc" << 2000000LL;
    QTest::addRow("an entry whose time is no number")
        << "open play tick tick"
        << "Playing" << true << true << true << true << 0LL << "b.spc" << -1LL;
    QTest::addRow("stopped") << "open play stop"
                             << "Stopped" << true << false << false << false << 0LL << "" << -1LL;
    QTest::addRow("stopped after a count")
        << "open play tick stop"
        << "Stopped" << true << false << false << false << 0LL << "" << -1LL;
    QTest::addRow("after the last entry")
        << "open play next next"
        << "Stopped" << true << false << false << false << 0LL << "" << -1LL;
    // The position holds where the pause caught it.
    QTest::addRow("paused after a count")
        << "open play tick pause"
        << "Paused" << true << true << true << false << 1000000LL << "a.spc" << 2000000LL;
    QTest::addRow("resumed by PlayPause")
        << "open play tick pause playpause"
        << "Playing" << true << true << true << false << 1000000LL << "a.spc" << 2000000LL;
    QTest::addRow("resumed by Play")
        << "open play pause mprisplay"
        << "Playing" << true << true << true << false << 0LL << "a.spc" << 2000000LL;
    QTest::addRow("PlayPause while stopped starts")
        << "open playpause"
        << "Playing" << true << true << true << false << 0LL << "a.spc" << 2000000LL;
    QTest::addRow("PlayPause while playing pauses")
        << "open playpause playpause"
        << "Paused" << true << true << true << false << 0LL << "a.spc" << 2000000LL;
    QTest::addRow("Pause while stopped")
        << "open pause"
        << "Stopped" << true << false << false << false << 0LL << "" << -1LL;
    QTest::addRow("the second entry")
        << "open play next"
        << "Playing" << true << true << true << true << 0LL << "b.spc" << -1LL;
    QTest::addRow("paused on the second")
        << "open play next pause"
        << "Paused" << true << true << true << true << 0LL << "b.spc" << -1LL;
    QTest::addRow("back to the first")
        << "open play next previous"
        << "Playing" << true << true << true << false << 0LL << "a.spc" << 2000000LL;
    QTest::addRow("Previous on the first")
        << "open play tick previous"
        << "Playing" << true << true << true << false << 1000000LL << "a.spc" << 2000000LL;
}

void MprisTest::propertiesInEachState() {
    QFETCH(QString, actions);
    QFETCH(QString, status);
    QFETCH(bool, canPlay);
    QFETCH(bool, canGoNext);
    QFETCH(bool, canPause);
    QFETCH(bool, canGoPrevious);
    QFETCH(qlonglong, position);
    QFETCH(QString, title);
    QFETCH(qlonglong, length);
    act(actions);

    const QVariantMap properties = playerProperties();
    QCOMPARE(properties.value(QStringLiteral("PlaybackStatus")).toString(), status);
    QCOMPARE(properties.value(QStringLiteral("CanPlay")).toBool(), canPlay);
    QCOMPARE(properties.value(QStringLiteral("CanGoNext")).toBool(), canGoNext);
    QCOMPARE(properties.value(QStringLiteral("CanPause")).toBool(), canPause);
    QCOMPARE(properties.value(QStringLiteral("CanGoPrevious")).toBool(), canGoPrevious);
    QCOMPARE(properties.value(QStringLiteral("Position")).toLongLong(), position);
    QCOMPARE(properties.value(QStringLiteral("CanSeek")).toBool(), false);
    QCOMPARE(properties.value(QStringLiteral("CanControl")).toBool(), true);

    const QVariantMap metadata = properties.value(QStringLiteral("Metadata")).toMap();
    if (title.isEmpty()) {
        QVERIFY(metadata.isEmpty());
        return;
    }
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(), title);
    QCOMPARE(metadata.value(QStringLiteral("xesam:url")).toString(),
             QStringLiteral("file:///lists/") + title);
    const int entry = title == QLatin1String("a.spc") ? 0 : 1;
    QCOMPARE(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
             QStringLiteral("/org/velquist/Velquist/entry/%1").arg(entry));
    QCOMPARE(metadata.contains(QStringLiteral("mpris:length")), length >= 0);
    if (length >= 0) {
        QCOMPARE(metadata.value(QStringLiteral("mpris:length")).toLongLong(), length);
    }
}

void MprisTest::changesAreSignalled_data() {
    QTest::addColumn<QString>("actions");
    // Each PropertiesChanged in order: the names of the properties it carries.
    QTest::addColumn<QStringList>("changes");
    const QString opened = QStringLiteral("CanPlay");
    const QString started = QStringLiteral("CanGoNext CanPause Metadata PlaybackStatus");
    const QString stopped = started;
    const QString status = QStringLiteral("PlaybackStatus");
    const QString entryAfterFirst = QStringLiteral("CanGoPrevious Metadata");

    // The position moves by itself: a tick says nothing.
    QTest::addRow("a count") << "open play tick" << QStringList{opened, started};
    QTest::addRow("pause and PlayPause")
        << "open play pause playpause" << QStringList{opened, started, status, status};
    QTest::addRow("pause and Play")
        << "open play pause mprisplay" << QStringList{opened, started, status, status};
    QTest::addRow("a second pause")
        << "open play pause pause" << QStringList{opened, started, status};
    QTest::addRow("PlayPause starts, then pauses")
        << "open playpause playpause" << QStringList{opened, started, status};
    QTest::addRow("the second entry and back")
        << "open play next previous"
        << QStringList{opened, started, entryAfterFirst, entryAfterFirst};
    QTest::addRow("the next entry by its time")
        << "open play tick tick" << QStringList{opened, started, entryAfterFirst};
    QTest::addRow("stopped on the second")
        << "open play next stop"
        << QStringList{opened, started, entryAfterFirst,
                       stopped + QStringLiteral(" CanGoPrevious")};
    QTest::addRow("stopped while paused")
        << "open play pause stop" << QStringList{opened, started, status, stopped};
    QTest::addRow("an entry started again")
        << "open play tick play" << QStringList{opened, started};
}

// Every change of what the controls show is announced, once, with every property that
// changed and no other.
void MprisTest::changesAreSignalled() {
    QFETCH(QString, actions);
    QFETCH(QStringList, changes);
    SignalLog log;
    QVERIFY(client_.connect(kMprisServiceName, kMprisObjectPath,
                            QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), &log,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    act(actions);
    QList<QStringList> expected;
    for (const QString& change : changes) {
        QStringList names = change.split(QLatin1Char(' '));
        names.sort();
        expected.append(names);
    }
    QTRY_COMPARE(log.changedNames, expected);
}

// The position jumps only when the same entry starts again and its count begins anew.
void MprisTest::positionJumpsAreSignalled() {
    SignalLog log;
    QVERIFY(client_.connect(kMprisServiceName, kMprisObjectPath,
                            QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), &log,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    QVERIFY(client_.connect(kMprisServiceName, kMprisObjectPath, kPlayer, QStringLiteral("Seeked"),
                            &log, SLOT(seeked(qlonglong))));
    act("open play tick pause playpause"); // a pause holds the position: no jump
    act("play");                           // the same entry again, counted from 0: a jump
    QTRY_COMPARE(log.seeks, QList<qlonglong>({0}));
    act("tick tick"); // the next entry: no jump
    act("previous");  // another entry: no jump
    // The signals of one sender arrive in order: once Stop's has, every earlier one has.
    act("stop");
    const QStringList stopped{"CanGoNext", "CanPause", "Metadata", "PlaybackStatus"};
    QTRY_VERIFY(!log.changedNames.isEmpty() && log.changedNames.last() == stopped);
    QCOMPARE(log.seeks, QList<qlonglong>({0}));
}

// Next ends the entry as its time would, Stop closes its player, Play starts it.
void MprisTest::commandsReachTheList() {
    act("open playpause");
    QCOMPARE(system_->launches.size(), 1u);
    act("next");
    QCOMPARE(system_->closeRequests, std::vector<WindowId>({7}));
    QCOMPARE(system_->launches.size(), 2u);
    QCOMPARE(window_->form().state().txtSpcCount, 1);
    QCOMPARE(box(*window_, "cmbSpc").currentText(), QStringLiteral("b.spc"));
    act("stop");
    QCOMPARE(system_->closeRequests, std::vector<WindowId>({7, 7}));
    QVERIFY(!window_->form().state().clock.on());
    act("playpause");
    QCOMPARE(system_->launches.size(), 3u);
    QCOMPARE(system_->launches.back().path, std::string("/lists/b.spc"));
}

void MprisTest::onlyLocalFileAddressesAreOpened_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("list"); // the file opened; empty: refused, nothing read

    QTest::addRow("no host") << "file:///lists/two.spl"
                             << "/lists/two.spl";
    QTest::addRow("localhost") << "file://localhost/lists/two.spl"
                               << "/lists/two.spl";
    QTest::addRow("encoded") << "file:///lists/SNES%20lists/%C3%A9t%C3%A9%20%23%3F%25.spl"
                             << QString::fromUtf8("/lists/SNES lists/été #?%.spl");
    QTest::addRow("web") << "https://example.org/two.spl"
                         << "";
    QTest::addRow("bare name") << "two.spl"
                               << "";
    QTest::addRow("relative") << "file:two.spl"
                              << "";
    QTest::addRow("other host") << "file://otherhost/lists/two.spl"
                                << "";
    QTest::addRow("no path") << "file://"
                             << "";
    QTest::addRow("fragment") << "file:///lists/two.spl#1"
                              << "";
}

void MprisTest::onlyLocalFileAddressesAreOpened() {
    QFETCH(QString, address);
    QFETCH(QString, list);
    if (!list.isEmpty()) {
        system_->fileContents[list.toStdString()] = {true, "a.spc,002\r\nb.spc,xyz\r\n", {}};
    }
    const QDBusMessage reply = call(kPlayer, QStringLiteral("OpenUri"), {address});
    if (list.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QVERIFY(!reply.errorMessage().isEmpty());
        awaitQueuedCommands();
        QVERIFY(system_->log.empty());
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(items(box(*window_, "cmbSpc")), QStringList({"a.spc", "b.spc"}));
    const std::string read = "read " + list.toStdString();
    QVERIFY(std::find(system_->log.begin(), system_->log.end(), read) != system_->log.end());
}

// A second start's lists arrive in one call and open in order; one address that names no local
// file refuses the call, and none of its lists is opened.
void MprisTest::aSecondStartHandsOverInOneCall() {
    const QString application = QStringLiteral("org.freedesktop.Application");
    system_->fileContents["/other/one.spl"] = {true, "c.spc,005\r\n", {}};
    const QVariantMap token{{QStringLiteral("activation-token"), QStringLiteral("t1")}};
    const QDBusMessage refused =
        call(application, QStringLiteral("Open"),
             {QStringList{"file:///other/one.spl", "file://elsewhere/x.spl"}, token});
    QCOMPARE(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    QVERIFY(refused.errorMessage().contains(QLatin1String("file://elsewhere/x.spl")));
    awaitQueuedCommands();
    QVERIFY(system_->log.empty());

    const QDBusMessage opened =
        call(application, QStringLiteral("Open"),
             {QStringList{"file:///lists/two.spl", "file://localhost/other/one.spl"}, token});
    QCOMPARE(opened.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(items(box(*window_, "cmbSpc")), QStringList({"a.spc", "b.spc", "c.spc"}));
    QCOMPARE(system_->cwd, std::string("/other"));

    QCOMPARE(call(application, QStringLiteral("Activate"), {token}).type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(call(application, QStringLiteral("ActivateAction"),
                  {QStringLiteral("x"), QVariantList{}, token})
                 .errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
}

// The name belongs to the copy that took it first; a second is told so and runs without it.
void MprisTest::aSecondServiceCannotTakeTheName() {
    RecordingPlatform otherSystem;
    MainWindow other(otherSystem);
    auto* service = new MprisService(other, QDBusConnection::sessionBus());
    QVERIFY(!service->publish());
}

QTEST_MAIN(MprisTest)
#include "mpris_test.moc"
