#include "ui/qt/main_window.h"

#include "core/file_address.h"
#include "form/control_places.h"
#include "form/shown_controls.h"
#include "form/window_layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QUrl>

#include <string>
#include <utility>
#include <vector>

namespace velquist {
namespace {

// How soon the commands are tried again while a modal box or dialog holds them up.
constexpr int kHeldRetryMilliseconds = 100;

// A dialog frame: title bar, system menu and close button; no minimize or maximize. The user
// may make it wider (see setDesignSize).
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

// A button that shows a symbol in place of a caption: the name screen readers say and the
// tooltip with its shortcut tell what it does.
QPushButton* makeSymbolButton(const QString& name, QStyle::StandardPixmap symbol,
                              const char* accessibleName, const char* tip, QWidget* parent) {
    auto* button = makeButton(name, QString(), parent);
    button->setIcon(parent->style()->standardIcon(symbol, nullptr, button));
    button->setAccessibleName(QString::fromUtf8(accessibleName));
    button->setToolTip(QString::fromUtf8(tip));
    return button;
}

QString uiText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The keys of a shortcut as Qt names them.
QKeySequence keysOf(const Shortcut& shortcut) {
    const Qt::Modifier modifier = shortcut.modifier == ShortcutModifier::Ctrl ? Qt::CTRL : Qt::ALT;
    Qt::Key key = Qt::Key_unknown;
    switch (shortcut.key) {
    case ShortcutKey::O:
        key = Qt::Key_O;
        break;
    case ShortcutKey::P:
        key = Qt::Key_P;
        break;
    case ShortcutKey::S:
        key = Qt::Key_S;
        break;
    case ShortcutKey::Space:
        key = Qt::Key_Space;
        break;
    case ShortcutKey::Left:
        key = Qt::Key_Left;
        break;
    case ShortcutKey::Right:
        key = Qt::Key_Right;
        break;
    }
    return QKeySequence(modifier | key);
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
    : QWidget(parent, kFrameFlags), platform_(system, this, [this] { showControls(); }),
      form_({system, platform_}), view_(form_.state(), timeBox_, nameBox_),
      commands_(
          [this] { return QApplication::activeModalWidget() != nullptr || platform_.waiting(); },
          [this] { showState(); },
          {.before = [this] { form_.holdMessages(); },
           .after = [this](bool done) { form_.releaseMessages(!done); },
           .now = {}}) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velquist"));
    setWindowIcon(QIcon(QStringLiteral(":/velquist.svg")));

    cmdOpen_ = makeButton(QStringLiteral("cmdOpen"), QStringLiteral("Open Spc List"), this);
    cmdPlay_ = makeButton(QStringLiteral("cmdPlay"), QStringLiteral("Play"), this);
    cmdOpen_->setToolTip(uiText(kCmdOpenTip));
    cmdPlay_->setToolTip(uiText(kCmdPlayTip));
    // Typing and picking from the drop-down both reach the state at once.
    cmbTime_ = timeBox_.create(QStringLiteral("cmbTime"), QString::fromUtf8(kCmbTimeAccessibleName),
                               view_.timeItems(), this,
                               [this](const std::string& text) { view_.timeTextEdited(text); });
    cmbSpc_ = nameBox_.create(QStringLiteral("cmbSpc"), QString::fromUtf8(kCmbSpcAccessibleName),
                              view_.nameItems(), this,
                              [this](const std::string& text) { view_.nameTextEdited(text); });
    nameBox_.onPicked([this](std::size_t index) { entryPicked(index); });
    cmdPause_ = makeButton(QStringLiteral("cmdPause"), uiText(kPauseCaption), this);
    cmdPause_->setToolTip(uiText(kCmdPauseTip));
    cmdPrevious_ = makeSymbolButton(QStringLiteral("cmdPrevious"), QStyle::SP_MediaSkipBackward,
                                    kCmdPreviousAccessibleName, kCmdPreviousTip, this);
    cmdStop_ = makeSymbolButton(QStringLiteral("cmdStop"), QStyle::SP_MediaStop,
                                kCmdStopAccessibleName, kCmdStopTip, this);
    cmdNext_ = makeSymbolButton(QStringLiteral("cmdNext"), QStyle::SP_MediaSkipForward,
                                kCmdNextAccessibleName, kCmdNextTip, this);
    lblPosition_ =
        new PositionLabel(QStringLiteral("lblPosition"), uiText(kLblPositionAccessibleName), this);
    setDesignSize();
    placeControls();

    setTabOrder(cmdOpen_, cmdPlay_);
    setTabOrder(cmdPlay_, cmbSpc_);
    setTabOrder(cmbSpc_, cmbTime_);
    setTabOrder(cmbTime_, cmdPause_);
    setTabOrder(cmdPause_, cmdPrevious_);
    setTabOrder(cmdPrevious_, cmdStop_);
    setTabOrder(cmdStop_, cmdNext_);
    cmdOpen_->setFocus();

    connectEvents();
    addShortcuts();
    commandTimer_.setSingleShot(true);
    connect(&commandTimer_, &QTimer::timeout, this, &MainWindow::runCommands);
    closeRetry_.setSingleShot(true);
    connect(&closeRetry_, &QTimer::timeout, this, &QWidget::close);

    setAcceptDrops(true);

    // The window loads once, before it is shown.
    form_.Form_Load();
    showControls();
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
    // The commands' messages come in one box once the last has run. A run ends with
    // commands left when the window is held, or after a slice of time: then the rest follow
    // at once, after the input and painting that came meanwhile.
    if (commands_.run()) {
        commandTimer_.start(commands_.held() ? kHeldRetryMilliseconds : 0);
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

void MainWindow::setDesignSize() {
    // As wide as designed or wider, and always as high.
    const ClientSize design = designClientSize(logicalDpiX(), logicalDpiY());
    setMinimumSize(design.width, design.height);
    setMaximumSize(QWIDGETSIZE_MAX, design.height);
    resize(design.width, design.height);
}

void MainWindow::placeControls() {
    const ControlPlaces places = controlPlaces(width(), logicalDpiX(), logicalDpiY());
    const auto place = [](QWidget* control, const LayoutRect& r) {
        control->setGeometry(QRect(r.left, r.top, r.width, r.height));
    };
    place(cmdOpen_, places.cmdOpen);
    place(cmdPlay_, places.cmdPlay);
    place(cmbTime_, places.cmbTime);
    place(cmbSpc_, places.cmbSpc);
    place(cmdPause_, places.cmdPause);
    place(cmdPrevious_, places.cmdPrevious);
    place(cmdStop_, places.cmdStop);
    place(cmdNext_, places.cmdNext);
    place(lblPosition_, places.lblPosition);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

void MainWindow::connectEvents() {
    // Each event runs its handler to the end, then the window shows what it left.
    const auto onClick = [this](QPushButton* button, auto handler) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            handler();
            showState();
        });
    };
    onClick(cmdOpen_, [this] { form_.cmdOpen_Click(); });
    onClick(cmdPlay_, [this] { form_.cmdPlay_Click(); });
    onClick(cmdPause_, [this] { form_.pauseOrResume(); });
    onClick(cmdPrevious_, [this] { form_.previousEntry(); });
    onClick(cmdStop_, [this] { form_.stopPlaying(); });
    onClick(cmdNext_, [this] { form_.nextEntry(); });
    connect(&platform_.playClock(), &QTimer::timeout, this, [this] {
        form_.Timer1_Timer();
        showState();
    });

    // The entry's player paused or plays again in its own window: the count follows, as a
    // command from outside.
    platform_.onPlayerPauseChanged([this](const PlayerIdentity& player, bool paused) {
        post([this, player, paused] {
            if (paused) {
                form_.playerPaused(player);
            } else {
                form_.playerPlays(player);
            }
        });
    });

    // The session ends: a player held by a pause is let go now, as the session may end the
    // program without closing its window. Should the session go on after all, the entry plays
    // on. The last chance is the program's end itself.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        form_.closing();
        showState();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { form_.closing(); });
}

void MainWindow::addShortcuts() {
    // Anywhere in the window, each key presses its button: only while the button can be
    // pressed (click() does nothing on a disabled one). The captions keep their text.
    const auto buttonOf = [this](WindowButton button) -> QPushButton* {
        switch (button) {
        case WindowButton::Open:
            return cmdOpen_;
        case WindowButton::Play:
            return cmdPlay_;
        case WindowButton::Pause:
            return cmdPause_;
        case WindowButton::Previous:
            return cmdPrevious_;
        case WindowButton::Stop:
            return cmdStop_;
        case WindowButton::Next:
            return cmdNext_;
        }
        return nullptr;
    };
    for (const Shortcut& keys : kShortcuts) {
        auto* shortcut = new QShortcut(keysOf(keys), this);
        connect(shortcut, &QShortcut::activated, buttonOf(keys.button), &QPushButton::click);
    }
}

void MainWindow::entryPicked(std::size_t index) {
    form_.chooseEntry(static_cast<std::int64_t>(index));
    showState();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (platform_.waiting()) {
        event->ignore();
        closeRetry_.start(kHeldRetryMilliseconds);
        return;
    }
    form_.closing();
    showState();
    event->accept();
}

void MainWindow::showState() {
    platform_.eventHandled();
    showControls();
    emit stateShown();
}

void MainWindow::showControls() {
    view_.show();
    const ShownControls shown = shownControls(form_.state());
    cmdPause_->setText(QString::fromStdString(shown.pauseCaption));
    cmdPause_->setEnabled(shown.pauseEnabled);
    cmdStop_->setEnabled(shown.stopEnabled);
    cmdNext_->setEnabled(shown.nextEnabled);
    cmdPrevious_->setEnabled(shown.previousEnabled);
    lblPosition_->showText(QString::fromStdString(shown.position));
}

} // namespace velquist
