#include "platform/system.h"
#include "ui/qt/end_signals.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"
#include "ui/qt/running_copy.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStringList>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    // The lists to open, in order, once the window shows, and the options. Taken before Qt
    // may rearrange argv.
    const velquist::CommandLine start = velquist::readCommandLine(argc, argv);
    const QStringList& lists = start.lists;
    // --help, --version and an unknown option end here, before any window or hand-over.
    switch (start.action) {
    case velquist::StartAction::Help:
        std::fputs(velquist::kCommandLineHelp, stdout);
        return 0;
    case velquist::StartAction::Version:
        std::printf("velquist %s\n", VELQUIST_VERSION);
        return 0;
    case velquist::StartAction::Refuse:
        std::fprintf(stderr,
                     "velquist: unknown option '%s'\nTry 'velquist --help' for more "
                     "information.\n",
                     start.refused.toLocal8Bit().constData());
        return 2;
    case velquist::StartAction::Run:
        break;
    }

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
