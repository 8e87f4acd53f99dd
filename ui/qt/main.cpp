#include "platform/platform.h"
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <memory>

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

    const std::unique_ptr<velquist::SystemServices> system = velquist::makeNativeSystem();

    // Constructing the window loads it; closing it ends the program.
    velquist::MainWindow window(*system);
    window.show();
    if (!lists.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, lists] { window.openLists(lists); });
    }
    return QApplication::exec();
}
