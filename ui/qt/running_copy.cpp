#include "ui/qt/running_copy.h"

#include "core/file_address.h"
#include "ui/qt/mpris_service.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace velquist {
namespace {

// How long a second start waits for the running copy to take its lists: long enough for a
// copy that is still starting on a busy machine; the running copy answers at once and opens
// the lists later.
constexpr int kHandOverMilliseconds = 10000;
constexpr int kRetryMilliseconds = 50;
// A copy that ends while another hands over to it leaves the name free: claiming it again is
// tried this often before the start goes on alone.
constexpr int kClaims = 3;

const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

enum class Answer {
    Taken,    // the running copy took the call
    Gone,     // no one holds the name any more
    NoAnswer, // it did not take the call before the deadline
};

// A call to the running copy, tried again while it holds the name but has not yet put its
// media player on the bus (it takes the name before it makes its window).
Answer callRunningCopy(QDBusConnection& bus, const QString& interface, const QString& method,
                       const QVariantList& arguments, const QDeadlineTimer& deadline) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kMprisServiceName, kMprisObjectPath, interface, method);
    message.setArguments(arguments);
    while (!deadline.hasExpired()) {
        const auto wait = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
        const QDBusMessage reply = bus.call(message, QDBus::Block, wait);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return Answer::Taken;
        }
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (error == QDBusError::ServiceUnknown ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            return Answer::Gone;
        }
        if (error != QDBusError::UnknownObject && error != QDBusError::UnknownInterface &&
            error != QDBusError::UnknownMethod) {
            return Answer::NoAnswer;
        }
        QThread::msleep(kRetryMilliseconds);
    }
    return Answer::NoAnswer;
}

} // namespace

QStringList wholePaths(const QStringList& arguments) {
    const QDir current = QDir::current();
    QStringList paths;
    paths.reserve(arguments.size());
    for (const QString& argument : arguments) {
        paths.append(QDir::cleanPath(current.absoluteFilePath(argument)));
    }
    return paths;
}

bool claimMediaPlayerName(QDBusConnection& bus) {
    if (!bus.isConnected()) {
        return false;
    }
    const auto reply = bus.interface()->registerService(
        kMprisServiceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

StartRole settleRunningCopy(QDBusConnection& bus, const QStringList& lists) {
    if (!bus.isConnected()) {
        return {true, false, lists};
    }
    const QDeadlineTimer deadline(kHandOverMilliseconds);
    QStringList left = lists;
    for (int claim = 0; claim < kClaims; ++claim) {
        if (claimMediaPlayerName(bus)) {
            return {true, true, left};
        }
        if (!bus.interface()->isServiceRegistered(kMprisServiceName)) {
            continue; // it was given up between the two questions
        }
        // Each list in order, then the window to the front, as the user expects of a list
        // opened from the file manager.
        Answer answer = Answer::Taken;
        while (!left.isEmpty() && answer == Answer::Taken) {
            const QString address = QString::fromStdString(
                fileAddressOf(QFile::encodeName(left.first()).toStdString()));
            answer = callRunningCopy(bus, kPlayerInterface, QStringLiteral("OpenUri"), {address},
                                     deadline);
            if (answer == Answer::Taken) {
                left.removeFirst();
            }
        }
        if (answer == Answer::Taken) {
            answer = callRunningCopy(bus, kRootInterface, QStringLiteral("Raise"), {}, deadline);
            if (answer != Answer::Gone) {
                // Its lists are there: the window shows them, whether or not it came forward.
                return {false, false, {}};
            }
        }
        if (answer == Answer::NoAnswer) {
            break;
        }
        // The copy ended, and the lists it had taken went with it: this start opens them all.
        left = lists;
    }
    return {true, false, left};
}

} // namespace velquist
