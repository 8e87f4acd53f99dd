#include "platform/system.h"
#include "ui/qt/end_signals.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"
#include "ui/qt/running_copy.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStringList>

#include <memory>

int main(int argc, char* argv[]) {
    // The lists to open, in order, once the window shows, and --no-fade; nothing else on the
    // command line is read. Taken before Qt may rearrange argv.
    const velquist::CommandLine start = velquist::readCommandLine(argc, argv);
    const QStringList& lists = start.lists;

    // Velquist takes no other options, Qt's own included: Qt sees the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquist"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velquist"));

    // One Velquist a desktop, settled on the session bus before any window exists: a second
    // start hands its lists to the copy that runs and ends. Without a bus Velquist runs alone.
    velquist::StartRole role{true, false, lists};
    if (velquist::sessionHasBus()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        role = velquist::settleRunningCopy(bus, lists);
    }
    if (!role.hasWindow) {
        return 0;
    }

    const std::unique_ptr<velquist::System> system = velquist::makeNativeSystem();

    // SIGTERM, SIGINT and SIGHUP close the window as the user would: the program ends the
    // same way, and a player held by a pause is let go first.
    velquist::EndSignals endSignals;
    // Constructing the window loads it; closing it ends the program.
    velquist::MainWindow window(*system);
    QObject::connect(&endSignals, &velquist::EndSignals::endRequested, &window,
                     &velquist::MainWindow::close);
    // Only this copy's own entries: a second start hands its lists over, not its options.
    window.form().state().endFades = start.endFades;
    // The desktop's media keys and controls, under the name this start holds.
    if (role.holdsName) {
        auto* mpris = new velquist::MprisService(window, QDBusConnection::sessionBus());
        mpris->publish();
    }
    window.show();
    if (!role.listsToOpen.isEmpty()) {
        window.post([&window, lists = role.listsToOpen] { window.openLists(lists); });
    }
    return QApplication::exec();
}
