#include "platform/platform.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"
#include "ui/qt/running_copy.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

int main(int argc, char* argv[]) {
    // Every argument names a list to open, in order, once the window shows; nothing else on
    // the command line is read. Taken before Qt may rearrange argv.
    QStringList lists;
    for (int i = 1; i < argc; ++i) {
        lists.append(QFile::decodeName(argv[i]));
    }

    // Velquist takes no options, Qt's own included: Qt sees the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquist"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velquist"));

    // One Velquist a desktop: a second start hands its lists to the copy that runs.
    const bool bus = velquist::sessionHasBus();
    const std::optional<QStringList> toOpen =
        bus ? velquist::handOverToRunningCopy(lists) : std::optional<QStringList>(lists);
    if (!toOpen) {
        return 0;
    }

    const std::unique_ptr<velquist::SystemServices> system = velquist::makeNativeSystem();

    // Constructing the window loads it; closing it ends the program.
    velquist::MainWindow window(*system);
    // The desktop's media keys and controls; without a session bus Velquist runs as it is.
    if (bus) {
        auto* mpris = new velquist::MprisService(window, QDBusConnection::sessionBus());
        mpris->publish();
    }
    window.show();
    if (!toOpen->isEmpty()) {
        QTimer::singleShot(0, &window, [&window, lists = *toOpen] { window.openLists(lists); });
    }
    return QApplication::exec();
}
