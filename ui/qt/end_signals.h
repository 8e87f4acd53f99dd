#pragma once

#include <QObject>

#include <vector>

class QSocketNotifier;

namespace velquist {

/// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), taken as an event of
/// the window's thread: `endRequested` is sent from its event loop, so that the program ends
/// the way closing its window ends it, and never leaves a player held by a pause. The signal
/// handler itself only writes a byte to a socket that the event loop watches.
///
/// One at a time in a program; while it lives, those signals no longer end the program
/// at once (one that was ignored when the program started stays ignored). Made once the
/// application object exists.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    /// The signals end the program at once again.
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    /// Whether the handlers are in place (a socket could be had).
    bool installed() const { return notifier_ != nullptr; }

signals:
    /// One of the signals arrived (several at once are told once).
    void endRequested();

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
    std::vector<int> handled_; // the signals whose handler this put in place
};

} // namespace velquist
