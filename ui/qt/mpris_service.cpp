#include "ui/qt/mpris_service.h"

#include "ui/qt/main_window.h"
#include "ui/qt/mpris_adaptors.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace velquist {
namespace {

constexpr qlonglong kMicrosecondsPerSecond = 1'000'000;
constexpr int kModalRetryMilliseconds = 100;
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
    connect(&window_, &MainWindow::stateShown, this, &MprisService::stateShown);
    shown_ = nowPlaying(window_.form().state(), window_.platform());
    canPlayShown_ = canPlay();
    queueTimer_.setSingleShot(true);
    connect(&queueTimer_, &QTimer::timeout, this, &MprisService::runQueued);
}

bool MprisService::publish() {
    if (!bus_.isConnected() ||
        !bus_.registerObject(kMprisObjectPath, this, QDBusConnection::ExportAdaptors)) {
        return false;
    }
    const auto reply = bus_.interface()->registerService(
        kMprisServiceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus_.unregisterObject(kMprisObjectPath);
        return false;
    }
    return true;
}

QString MprisService::playbackStatus() const {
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
        data.insert(
            QStringLiteral("xesam:url"),
            QUrl::fromLocalFile(QString::fromStdString(shown_.path)).toString(QUrl::FullyEncoded));
    }
    if (shown_.length) {
        data.insert(QStringLiteral("mpris:length"),
                    QVariant::fromValue(qlonglong{*shown_.length * kMicrosecondsPerSecond}));
    }
    return data;
}

qlonglong MprisService::position() const {
    // Asked for at any time, not only after an event: the count as it stands.
    return qlonglong{window_.form().state().txtSpcTimer} * kMicrosecondsPerSecond;
}

bool MprisService::canGoNext() const {
    return shown_.playing;
}

bool MprisService::canPlay() const {
    return window_.form().state().cmbSpc.count() > 0;
}

void MprisService::raise() {
    whenIdle([this] {
        window_.showNormal();
        window_.raise();
        window_.activateWindow();
    });
}

void MprisService::quit() {
    whenIdle([this] { window_.close(); });
}

void MprisService::next() {
    whenIdle([this] { window_.form().nextEntry(); });
}

void MprisService::stop() {
    whenIdle([this] { window_.form().stopPlaying(); });
}

void MprisService::play() {
    whenIdle([this] { window_.form().play(); });
}

void MprisService::openUri(const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty()) {
        if (calledFromDBus()) {
            sendErrorReply(QDBusError::InvalidArgs,
                           QStringLiteral("Velquist opens lists by their file: address only"));
        }
        return;
    }
    whenIdle([this, path = url.toLocalFile()] { window_.openLists({path}); });
}

void MprisService::stateShown() {
    const NowPlaying now = nowPlaying(window_.form().state(), window_.platform());
    const NowPlaying before = std::exchange(shown_, now);
    const bool couldPlay = std::exchange(canPlayShown_, canPlay());

    QVariantMap changed;
    if (now.playing != before.playing) {
        changed.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
        changed.insert(QStringLiteral("CanGoNext"), canGoNext());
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

void MprisService::whenIdle(std::function<void()> command) {
    queued_.push_back(std::move(command));
    queueTimer_.start(0);
}

void MprisService::runQueued() {
    if (running_ || queued_.empty()) {
        return;
    }
    if (QApplication::activeModalWidget() != nullptr || window_.platform().waiting()) {
        queueTimer_.start(kModalRetryMilliseconds);
        return;
    }
    running_ = true;
    while (!queued_.empty() && QApplication::activeModalWidget() == nullptr) {
        const std::function<void()> command = std::move(queued_.front());
        queued_.pop_front();
        command();
        window_.showState();
    }
    running_ = false;
    if (!queued_.empty()) {
        queueTimer_.start(kModalRetryMilliseconds);
    }
}

} // namespace velquist
