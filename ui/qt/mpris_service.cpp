#include "ui/qt/mpris_service.h"

#include "core/file_address.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_adaptors.h"
#include "ui/qt/running_copy.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <utility>

namespace velquist {
namespace {

constexpr qlonglong kMicrosecondsPerSecond = 1'000'000;
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

QDBusObjectPath trackId(std::int64_t entry) {
    return QDBusObjectPath(QStringLiteral("/org/velquist/Velquist/entry/%1").arg(entry));
}

} // namespace

bool sessionHasBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

MprisService::MprisService(MainWindow& window, QDBusConnection bus)
    : QObject(&window), window_(window), bus_(std::move(bus)) {
    new MprisRootAdaptor(*this);
    new MprisPlayerAdaptor(*this);
    new ApplicationAdaptor(*this);
    connect(&window_, &MainWindow::stateShown, this, &MprisService::stateShown);
    shown_ = nowPlaying(window_.form().state());
    canPlayShown_ = canPlay();
}

bool MprisService::publish() {
    if (!bus_.isConnected() ||
        !bus_.registerObject(kMprisObjectPath, this, QDBusConnection::ExportAdaptors)) {
        return false;
    }
    // The program claims the name before it makes its window; a service made on its own
    // claims it here.
    if (!claimMediaPlayerName(bus_)) {
        bus_.unregisterObject(kMprisObjectPath);
        return false;
    }
    return true;
}

QString MprisService::playbackStatus() const {
    if (shown_.paused) {
        return QStringLiteral("Paused");
    }
    return shown_.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MprisService::metadata() const {
    QVariantMap data;
    if (!shown_.playing) {
        return data;
    }
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(shown_.entry)));
    data.insert(QStringLiteral("xesam:title"), QString::fromStdString(shown_.name));
    if (!shown_.path.empty()) {
        data.insert(QStringLiteral("xesam:url"),
                    QString::fromStdString(fileAddressOf(shown_.path)));
    }
    if (shown_.length) {
        data.insert(QStringLiteral("mpris:length"),
                    QVariant::fromValue(qlonglong{*shown_.length * kMicrosecondsPerSecond}));
    }
    return data;
}

qlonglong MprisService::position() const {
    // Asked for at any time, not only after an event: the count as it stands, while it counts,
    // and where it holds while paused.
    const WorkingState& state = window_.form().state();
    return state.clock.on() ? qlonglong{state.txtSpcTimer} * kMicrosecondsPerSecond : 0;
}

bool MprisService::canGoNext() const {
    return shown_.playing;
}

bool MprisService::canGoPrevious() const {
    return shown_.canGoPrevious;
}

bool MprisService::canPause() const {
    return shown_.playing;
}

bool MprisService::canPlay() const {
    return window_.form().state().cmbSpc.count() > 0;
}

void MprisService::raise() {
    // At once, not queued behind a message box: the box, when one waits for the user, comes
    // forward with the window and keeps the keyboard.
    window_.showNormal();
    window_.raise();
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr) {
        front = &window_;
    }
    front->raise();
    front->activateWindow();
}

void MprisService::quit() {
    window_.post([this] { window_.close(); });
}

void MprisService::next() {
    window_.post([this] { window_.form().nextEntry(); });
}

void MprisService::previous() {
    window_.post([this] { window_.form().previousEntry(); });
}

void MprisService::stop() {
    window_.post([this] { window_.form().stopPlaying(); });
}

void MprisService::play() {
    window_.post([this] { window_.form().play(); });
}

void MprisService::pause() {
    window_.post([this] { window_.form().pause(); });
}

void MprisService::playPause() {
    window_.post([this] { window_.form().playPause(); });
}

void MprisService::openUri(const QString& uri) {
    openAll({uri});
}

void MprisService::open(const QStringList& uris, const QString& activationToken) {
    if (openAll(uris)) {
        activate(activationToken);
    }
}

bool MprisService::openAll(const QStringList& uris) {
    // Every address is read before anything is opened: one that names no local file refuses
    // the whole call, and the caller learns which.
    QStringList paths;
    for (const QString& uri : uris) {
        const LocalFile list = localFileOf(uri.toStdString());
        if (!list.path) {
            if (calledFromDBus()) {
                sendErrorReply(QDBusError::InvalidArgs,
                               QStringLiteral("Velquist opens a list by its local file: address; "
                                              "%1: %2")
                                   .arg(uri, QString::fromStdString(list.refusal)));
            }
            return false;
        }
        paths.append(QFile::decodeName(QByteArray::fromStdString(*list.path)));
    }
    if (!paths.isEmpty()) {
        window_.post([this, paths] { window_.openLists(paths); });
    }
    return true;
}

void MprisService::activate(const QString& activationToken) {
    // On Wayland the compositor brings a window forward only with a token that the desktop
    // gave the program which asked; Qt takes it from the environment when it asks.
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    if (wayland && !activationToken.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    }
    raise();
    // Never passed on to a player started later.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void MprisService::refuseAction() {
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("Velquist has no actions"));
    }
}

void MprisService::stateShown() {
    const NowPlaying now = nowPlaying(window_.form().state());
    const NowPlaying before = std::exchange(shown_, now);
    const bool couldPlay = std::exchange(canPlayShown_, canPlay());

    QVariantMap changed;
    if (now.playing != before.playing || now.paused != before.paused) {
        changed.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    }
    if (now.playing != before.playing) {
        changed.insert(QStringLiteral("CanGoNext"), canGoNext());
        changed.insert(QStringLiteral("CanPause"), canPause());
    }
    if (now.canGoPrevious != before.canGoPrevious) {
        changed.insert(QStringLiteral("CanGoPrevious"), canGoPrevious());
    }
    if (now.playing != before.playing || now.entry != before.entry || now.name != before.name ||
        now.path != before.path || now.length != before.length) {
        changed.insert(QStringLiteral("Metadata"), metadata());
    }
    if (canPlayShown_ != couldPlay) {
        changed.insert(QStringLiteral("CanPlay"), canPlayShown_);
    }
    if (!changed.isEmpty()) {
        announce(kPlayerInterface, changed);
    }
    // The position moves by itself a second a tick; it has jumped when the same entry was
    // started again and its count began anew.
    const bool sameEntry = now.playing && before.playing && now.entry == before.entry;
    if (sameEntry && now.position < before.position) {
        emit seeked(now.position * kMicrosecondsPerSecond);
    }
}

void MprisService::announce(const QString& interface, const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(
        kMprisObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    bus_.send(signal);
}

} // namespace velquist
