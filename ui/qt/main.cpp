#include "platform/platform.h"
#include "ui/qt/main_window.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    // Velquist takes no options, Qt's own included: Qt sees the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquist"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velquist"));

    const std::unique_ptr<velquist::SystemServices> system = velquist::makeNativeSystem();

    // Constructing the window loads it; closing it ends the program.
    velquist::MainWindow window(*system);
    window.show();
    return QApplication::exec();
}
