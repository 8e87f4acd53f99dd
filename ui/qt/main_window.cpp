#include "ui/qt/main_window.h"

#include "core/file_address.h"
#include "form/window_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QPushButton>
#include <QRect>
#include <QUrl>

#include <string>
#include <utility>
#include <vector>

namespace velquist {
namespace {

// How soon the commands are tried again while a modal box or dialog holds them up.
constexpr int kHeldRetryMilliseconds = 100;

// A fixed dialog frame: title bar, system menu and close button; no minimize or maximize.
// The window is of the ordinary kind, not Qt::Dialog: on X11 Qt makes a dialog without a
// parent transient for a hidden window of its own, and desktops may then leave the
// program's only window out of the taskbar and the window switcher.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // No button is the default or the cancel button: Enter and Escape click nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The local files of a drag, in its order; nothing when any item is not a local file (a web
// address, a file of a remote share the desktop has not mounted).
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        const LocalFile file = localFileOf(url.toString(QUrl::FullyEncoded).toStdString());
        if (!file.path) {
            return {};
        }
        files.append(QFile::decodeName(QByteArray::fromStdString(*file.path)));
    }
    return files;
}

} // namespace

MainWindow::MainWindow(System& system, QWidget* parent)
    : QWidget(parent, kFrameFlags), platform_(system, this, [this] { view_.show(); }),
      form_({system, platform_}), view_(form_.state(), timeBox_, nameBox_),
      commands_(
          [this] { return QApplication::activeModalWidget() != nullptr || platform_.waiting(); },
          [this] { showState(); }) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velquist"));
    setWindowIcon(QIcon(QStringLiteral(":/velquist.svg")));

    cmdOpen_ = makeButton(QStringLiteral("cmdOpen"), QStringLiteral("Open Spc List"), this);
    cmdPlay_ = makeButton(QStringLiteral("cmdPlay"), QStringLiteral("Play"), this);
    // Typing and picking from the drop-down both reach the state at once.
    cmbTime_ = timeBox_.create(QStringLiteral("cmbTime"), QString::fromUtf8(kCmbTimeAccessibleName),
                               view_.timeItems(), this,
                               [this](const std::string& text) { view_.timeTextEdited(text); });
    cmbSpc_ = nameBox_.create(QStringLiteral("cmbSpc"), QString::fromUtf8(kCmbSpcAccessibleName),
                              view_.nameItems(), this,
                              [this](const std::string& text) { view_.nameTextEdited(text); });
    placeControls();

    setTabOrder(cmdOpen_, cmdPlay_);
    setTabOrder(cmdPlay_, cmbSpc_);
    setTabOrder(cmbSpc_, cmbTime_);
    cmdOpen_->setFocus();

    connectEvents();
    commandTimer_.setSingleShot(true);
    connect(&commandTimer_, &QTimer::timeout, this, &MainWindow::runCommands);

    setAcceptDrops(true);

    // The window loads once, before it is shown.
    form_.Form_Load();
    view_.show();
}

void MainWindow::openLists(const QStringList& paths) {
    // Every path is made whole before the first list is opened: opening a list moves the
    // current directory to its folder, and a relative path means the one it had before.
    std::vector<std::string> wholePaths;
    wholePaths.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths) {
        wholePaths.push_back(QFileInfo(path).absoluteFilePath().toStdString());
    }
    form_.openPaths(wholePaths);
    showState();
}

void MainWindow::post(std::function<void()> command) {
    commands_.post(std::move(command));
    commandTimer_.start(0);
}

void MainWindow::runCommands() {
    if (commands_.run()) {
        commandTimer_.start(kHeldRetryMilliseconds);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    post([this, files] { openLists(files); });
}

void MainWindow::placeControls() {
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    setFixedSize(twipsToPixels(kClientWidthTwips, dpiX), twipsToPixels(kClientHeightTwips, dpiY));
    const auto place = [dpiX, dpiY](QWidget* control, const LayoutRect& twips) {
        const LayoutRect r = twipsToPixels(twips, dpiX, dpiY);
        control->setGeometry(QRect(r.left, r.top, r.width, r.height));
    };
    place(cmdOpen_, kCmdOpenTwips);
    place(cmdPlay_, kCmdPlayTwips);
    place(cmbTime_, kCmbTimeTwips);
    place(cmbSpc_, kCmbSpcTwips);
}

void MainWindow::connectEvents() {
    // Each event runs its handler to the end, then the window shows what it left.
    connect(cmdOpen_, &QPushButton::clicked, this, [this] {
        form_.cmdOpen_Click();
        showState();
    });
    connect(cmdPlay_, &QPushButton::clicked, this, [this] {
        form_.cmdPlay_Click();
        showState();
    });
    connect(&platform_.playClock(), &QTimer::timeout, this, [this] {
        form_.Timer1_Timer();
        showState();
    });
}

void MainWindow::showState() {
    platform_.eventHandled();
    view_.show();
    emit stateShown();
}

} // namespace velquist
