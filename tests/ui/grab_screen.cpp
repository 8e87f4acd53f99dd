// Saves a rectangle of the X screen as a PNG file, for the committed screenshot.
//   velquist_grab_screen OUT.png X Y WIDTH HEIGHT

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 6) {
        std::fputs("usage: velquist_grab_screen OUT.png X Y WIDTH HEIGHT\n", stderr);
        return 2;
    }
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = args.at(i + 2).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "not a number: %s\n", qPrintable(args.at(i + 2)));
            return 2;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 is the root window: the screen as the user sees it, frames included.
    const QPixmap shot = screen->grabWindow(0, numbers[0], numbers[1], numbers[2], numbers[3]);
    if (shot.isNull() || !shot.save(args.at(1), "PNG")) {
        std::fprintf(stderr, "could not grab the screen into %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
