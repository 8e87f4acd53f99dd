#include "ui/qt/running_copy.h"

#include "core/file_address.h"
#include "form/start_arguments.h"
#include "ui/qt/mpris_service.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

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

const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");

enum class Answer {
    Taken,    // the running copy took the call
    Gone,     // no one holds the name any more
    NoAnswer, // it did not take the call before the deadline
};

// A call to the running copy, tried again while it holds the name but has not yet put its
// media player on the bus (it takes the name before it makes its window).
Answer callRunningCopy(QDBusConnection& bus, const QString& method, const QVariantList& arguments,
                       const QDeadlineTimer& deadline) {
    QDBusMessage message = QDBusMessage::createMethodCall(kMprisServiceName, kMprisObjectPath,
                                                          kApplicationInterface, method);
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

CommandLine readCommandLine(int argc, char* argv[]) {
    const auto start =
        readStartArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    QStringList named;
    for (const std::string& list : start.lists) {
        named.append(QFile::decodeName(list.c_str()));
    }
    return {start.action, wholePaths(named), start.endFades,
            QFile::decodeName(start.refused.c_str())};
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
    // The lists in one call, in order, with the permission to come forward that the desktop
    // gave this start (on Wayland, an activation token in the environment).
    QStringList addresses;
    for (const QString& list : lists) {
        addresses.append(
            QString::fromStdString(fileAddressOf(QFile::encodeName(list).toStdString())));
    }
    QVariantMap platformData;
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty()) {
        platformData.insert(QStringLiteral("activation-token"), token);
    }
    const QVariantList arguments =
        lists.isEmpty() ? QVariantList{platformData} : QVariantList{addresses, platformData};
    const QString method = lists.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open");

    const QDeadlineTimer deadline(kHandOverMilliseconds);
    for (int claim = 0; claim < kClaims; ++claim) {
        if (claimMediaPlayerName(bus)) {
            return {true, true, lists};
        }
        if (!bus.interface()->isServiceRegistered(kMprisServiceName)) {
            continue; // it was given up between the two questions
        }
        const Answer answer = callRunningCopy(bus, method, arguments, deadline);
        if (answer == Answer::Taken) {
            return {false, false, {}};
        }
        if (answer == Answer::NoAnswer) {
            break;
        }
    }
    return {true, false, lists};
}

} // namespace velquist
