#include "ui/qt_platform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <utility>

namespace velquist {
namespace {

constexpr int kTickMilliseconds = 1000;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Qt reads a filter's patterns from the parentheses at the end of its text: a name that
// already ends in them ("Spc List (*.spl)") is used as it is, any other gets them appended.
QString nameFilter(const std::string& filterName, const std::string& pattern) {
    const QString name = fromUtf8(filterName);
    const QString patterns = QStringLiteral("(%1)").arg(fromUtf8(pattern));
    return name.endsWith(patterns) ? name : name + QLatin1Char(' ') + patterns;
}

} // namespace

QtPlatform::QtPlatform(SystemServices& system, QWidget* window,
                       std::function<void()> showCurrentState)
    : system_(system), window_(window), showCurrentState_(std::move(showCurrentState)),
      clock_(window) {
    clock_.setObjectName(QStringLiteral("Timer1"));
    // An entry's time is counted in ticks, so a coarse timer's drift would add up over it.
    clock_.setTimerType(Qt::PreciseTimer);
    clock_.setInterval(kTickMilliseconds);
}

LaunchResult QtPlatform::openWithSpcPlayer(const std::string& path,
                                           const std::string& workingDirectory) {
    return system_.openWithSpcPlayer(path, workingDirectory);
}

WindowId QtPlatform::findWindow(const std::string& title) {
    return system_.findWindow(title);
}

WindowId QtPlatform::findPlayerWindow(const PlayerIdentity& player) {
    return system_.findPlayerWindow(player);
}

void QtPlatform::releasePlayer(const PlayerIdentity& player) {
    system_.releasePlayer(player);
}

bool QtPlatform::postCloseRequest(WindowId window) {
    return system_.postCloseRequest(window);
}

std::string QtPlatform::currentDirectory() {
    return system_.currentDirectory();
}

bool QtPlatform::setCurrentDirectory(const std::string& folder) {
    return system_.setCurrentDirectory(folder);
}

std::string QtPlatform::programFolder() {
    return system_.programFolder();
}

bool QtPlatform::isOrdinaryFile(const std::string& path) {
    return system_.isOrdinaryFile(path);
}

FileContents QtPlatform::readFile(const std::string& path) {
    return system_.readFile(path);
}

PathStyle QtPlatform::pathStyle() const {
    return system_.pathStyle();
}

void QtPlatform::showMessage(const std::string& text, MessageStyle style) {
    if (showCurrentState_) {
        showCurrentState_();
    }
    const QMessageBox::Icon icon =
        style == MessageStyle::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, QStringLiteral("Velquist"), fromUtf8(text), QMessageBox::Ok, window_);
    // The text is the program's own, never markup: show it as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<std::string> QtPlatform::chooseFileToOpen(const std::string& title,
                                                        const std::string& filterName,
                                                        const std::string& pattern) {
    if (showCurrentState_) {
        showCurrentState_();
    }
    if (fileChooser_) {
        return fileChooser_(title, filterName, pattern);
    }
    return showOpenDialog(title, filterName, pattern);
}

std::optional<std::string> QtPlatform::showOpenDialog(const std::string& title,
                                                      const std::string& filterName,
                                                      const std::string& pattern) {
    QFileDialog dialog(window_, fromUtf8(title), fromUtf8(system_.currentDirectory()));
    // Qt's own dialog behaves the same on every desktop: it lets a typed name through
    // unchecked, where a desktop's portal dialog might insist that the file exists.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter(filterName, pattern));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(chosen.first()).absoluteFilePath().toStdString();
}

void QtPlatform::setClockRunning(bool on) {
    if (on) {
        // start() on a running timer begins a fresh period: the entry's first second is whole.
        clock_.start();
    } else {
        clock_.stop();
    }
}

} // namespace velquist
