#pragma once

#include "form/now_playing.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace velquist {

class MainWindow;

/// The bus name under which Velquist is a media player on the session bus.
inline const QString kMprisServiceName = QStringLiteral("org.mpris.MediaPlayer2.velquist");
/// The object that carries the media player's interfaces.
inline const QString kMprisObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

/// Whether the session has a bus of its own: one named in the environment, or the user's bus
/// at its usual place. Without one, Qt's D-Bus would start a bus that serves no one and
/// outlives the program, so Velquist then does without.
bool sessionHasBus();

/// Velquist as a media player of the desktop (MPRIS): the media keys and the desktop's media
/// controls reach the window's logic through it, and it tells them what plays. A second start
/// of the program hands its lists over through the same object (org.freedesktop.Application).
/// Commands are run one at a time, in the order they came, never while a message box or the Open
/// dialog waits for the user.
// The bus sets the call's context on the adaptors' parent, this service: a refused call is
// answered from here.
class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    /// `window` must outlive the service.
    MprisService(MainWindow& window, QDBusConnection bus);

    /// Takes the media player's bus name and puts its object on the bus; false when the bus
    /// or the name cannot be had (another copy holds it).
    bool publish();

    // What the interfaces show, as the window's state has it now.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPause() const;
    bool canPlay() const;

    // What the interfaces do.
    void raise();
    void quit();
    void next();
    void previous();
    void stop();
    void play();
    void pause();
    void playPause();
    /// Opens the list at a local file: address as "Open Spc List" would; any other address is
    /// refused with an error to the caller.
    void openUri(const QString& uri);
    /// A second start of the program: its lists opened in order (none when any address is
    /// refused), and the window brought forward with the desktop's activation token, if any.
    void open(const QStringList& uris, const QString& activationToken);
    void activate(const QString& activationToken);
    void refuseAction();

signals:
    /// The position jumped within the same entry (Play pressed again): microseconds.
    void seeked(qlonglong position);

private:
    // After every event of the window: tells the bus what changed.
    void stateShown();
    void announce(const QString& interface, const QVariantMap& changed);
    // Queues the lists at `uris` to be opened, in order; false, with an error to the caller,
    // when any address names no local file: then none is.
    bool openAll(const QStringList& uris);

    MainWindow& window_;
    QDBusConnection bus_;
    NowPlaying shown_;
    bool canPlayShown_ = false;
};

} // namespace velquist
