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
    void changesAreSignalled();
    void commandsReachTheList();
    void onlyLocalFileAddressesAreOpened_data();
    void onlyLocalFileAddressesAreOpened();
    void aSecondStartHandsOverInOneCall();
    void aSecondServiceCannotTakeTheName();

private:
    // Runs the actions, each word one: open, play, tick, next, stop, resume.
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
        } else if (action == QLatin1String("stop")) {
            command(QStringLiteral("Stop"));
        } else if (action == QLatin1String("resume")) {
            command(QStringLiteral("PlayPause"));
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
    QVERIFY(!window_->form().state().clockOn);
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
    QTest::addColumn<qlonglong>("position");
    QTest::addColumn<QString>("title");    // empty: no metadata at all
    QTest::addColumn<qlonglong>("length"); // -1: none

    QTest::addRow("no list") << ""
                             << "Stopped" << false << false << 0LL << "" << -1LL;
    QTest::addRow("a list opened") << "open"
                                   << "Stopped" << true << false << 0LL << "" << -1LL;
    QTest::addRow("first entry playing")
        << "open play tick"
        << "Playing" << true << true << 1000000LL << "a.spc" << 2000000LL;
    QTest::addRow("an entry whose time is no number")
        << "open play tick tick"
        << "Playing" << true << true << 0LL << "b.spc" << -1LL;
    QTest::addRow("stopped") << "open play stop"
                             << "Stopped" << true << false << 0LL << "" << -1LL;
    QTest::addRow("stopped after a count") << "open play tick stop"
                                           << "Stopped" << true << false << 0LL << "" << -1LL;
    QTest::addRow("after the last entry") << "open play next next"
                                          << "Stopped" << true << false << 0LL << "" << -1LL;
}

void MprisTest::propertiesInEachState() {
    QFETCH(QString, actions);
    QFETCH(QString, status);
    QFETCH(bool, canPlay);
    QFETCH(bool, canGoNext);
    QFETCH(qlonglong, position);
    QFETCH(QString, title);
    QFETCH(qlonglong, length);
    act(actions);

    const QVariantMap properties = playerProperties();
    QCOMPARE(properties.value(QStringLiteral("PlaybackStatus")).toString(), status);
    QCOMPARE(properties.value(QStringLiteral("CanPlay")).toBool(), canPlay);
    QCOMPARE(properties.value(QStringLiteral("CanGoNext")).toBool(), canGoNext);
    QCOMPARE(properties.value(QStringLiteral("Position")).toLongLong(), position);
    for (const char* never : {"CanPause", "CanSeek", "CanGoPrevious"}) {
        QCOMPARE(properties.value(QLatin1String(never)).toBool(), false);
    }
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

// Changes of state are announced once each, the position only when it jumps.
void MprisTest::changesAreSignalled() {
    SignalLog log;
    QVERIFY(client_.connect(kMprisServiceName, kMprisObjectPath,
                            QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), &log,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    QVERIFY(client_.connect(kMprisServiceName, kMprisObjectPath, kPlayer, QStringLiteral("Seeked"),
                            &log, SLOT(seeked(qlonglong))));
    act("open");
    QTRY_COMPARE(log.changedNames.size(), 1);
    QCOMPARE(log.changedNames.at(0), QStringList({"CanPlay"}));

    act("play");
    QTRY_COMPARE(log.changedNames.size(), 2);
    QCOMPARE(log.changedNames.at(1), QStringList({"CanGoNext", "Metadata", "PlaybackStatus"}));
    act("tick"); // the position moves by itself: nothing is said
    act("play"); // the same entry again, counted from 0: a jump
    QTRY_COMPARE(log.seeks, QList<qlonglong>({0}));
    act("tick tick"); // the next entry: new metadata, no seek
    QTRY_COMPARE(log.changedNames.size(), 3);
    QCOMPARE(log.changedNames.at(2), QStringList({"Metadata"}));
    QCOMPARE(log.seeks.size(), 1);
}

// Next ends the entry as its time would, Stop closes its player, Play starts it.
void MprisTest::commandsReachTheList() {
    act("open resume");
    QCOMPARE(system_->launches.size(), 1u);
    act("next");
    QCOMPARE(system_->closeRequests, std::vector<WindowId>({7}));
    QCOMPARE(system_->launches.size(), 2u);
    QCOMPARE(window_->form().state().txtSpcCount, 1);
    QCOMPARE(box(*window_, "cmbSpc").currentText(), QStringLiteral("b.spc"));
    act("stop");
    QCOMPARE(system_->closeRequests, std::vector<WindowId>({7, 7}));
    QVERIFY(!window_->form().state().clockOn);
    act("resume");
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
