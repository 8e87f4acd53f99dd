#include "ui/qt/running_copy.h"

#include "ui/qt/mpris_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

namespace velquist {
namespace {

// Long enough for a busy desktop; the running copy answers at once and opens the list later.
constexpr int kCallTimeoutMilliseconds = 5000;

bool call(QDBusConnection& bus, const QString& interface, const QString& method,
          const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kMprisServiceName, kMprisObjectPath, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMilliseconds).type() ==
           QDBusMessage::ReplyMessage;
}

} // namespace

std::optional<QStringList> handOverToRunningCopy(const QStringList& lists) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kMprisServiceName)) {
        return lists;
    }
    if (lists.isEmpty()) {
        if (call(bus, QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"))) {
            return std::nullopt;
        }
        return lists;
    }
    QStringList left = lists;
    while (!left.isEmpty()) {
        // The running copy has a current directory of its own: it is given whole paths.
        const QString address =
            QUrl::fromLocalFile(QFileInfo(left.first()).absoluteFilePath()).toString();
        if (!call(bus, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"),
                  {address})) {
            return left;
        }
        left.removeFirst();
    }
    return std::nullopt;
}

} // namespace velquist
