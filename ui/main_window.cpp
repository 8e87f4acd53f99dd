#include "ui/main_window.h"

#include "ui/twips.h"

#include <QComboBox>
#include <QIcon>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>

namespace velquist {
namespace {

// The window as designed, in twips: the client area and each control's left, top, width
// and height within it.
constexpr int kClientWidth = 4200;
constexpr int kClientHeight = 1185;
struct TwipsGeometry {
    int left, top, width, height;
};
constexpr TwipsGeometry kCmdOpen{120, 240, 1335, 375};
constexpr TwipsGeometry kCmdPlay{1560, 240, 1335, 375};
constexpr TwipsGeometry kCmbTime{3000, 240, 1095, 315};
constexpr TwipsGeometry kCmbSpc{120, 720, 3975, 315};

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

} // namespace

MainWindow::MainWindow(SystemServices& system, QWidget* parent)
    : QWidget(parent, kFrameFlags), platform_(system, this, [this] { showState(); }),
      form_(platform_), timeModel_(form_.state().cmbTime), nameModel_(form_.state().cmbSpc) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velquist"));
    setWindowIcon(QIcon(QStringLiteral(":/velquist.svg")));

    cmdOpen_ = makeButton(QStringLiteral("cmdOpen"), QStringLiteral("Open Spc List"), this);
    cmdPlay_ = makeButton(QStringLiteral("cmdPlay"), QStringLiteral("Play"), this);
    cmbTime_ = makeEntryBox(QStringLiteral("cmbTime"), timeModel_, form_.state().cmbTime);
    cmbSpc_ = makeEntryBox(QStringLiteral("cmbSpc"), nameModel_, form_.state().cmbSpc);
    placeControls();

    setTabOrder(cmdOpen_, cmdPlay_);
    setTabOrder(cmdPlay_, cmbSpc_);
    setTabOrder(cmbSpc_, cmbTime_);
    cmdOpen_->setFocus();

    connectEvents();

    // The window loads once, before it is shown.
    form_.Form_Load();
    showState();
}

QComboBox* MainWindow::makeEntryBox(const QString& name, EntryListModel& model, EntryList& list) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    // The box shows the list as the program appended it; what the user types stays text.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the box holds exactly what was typed: completing "1" to "120"
    // inline would change the time the clock waits for.
    box->setCompleter(nullptr);
    box->setModel(&model);
    // A list can hold 32,767 entries: with rows of one height the drop-down lays them out
    // without measuring each.
    if (auto* view = qobject_cast<QListView*>(box->view())) {
        view->setUniformItemSizes(true);
    }
    // Typing and picking from the drop-down both end here: the state has the new text at once.
    connect(box, &QComboBox::editTextChanged, this,
            [this, &list](const QString& text) { takeEditedText(list, text); });
    return box;
}

void MainWindow::placeControls() {
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    setFixedSize(twipsToPixels(kClientWidth, dpiX), twipsToPixels(kClientHeight, dpiY));
    const auto place = [dpiX, dpiY](QWidget* control, TwipsGeometry g) {
        control->setGeometry(twipsRect(g.left, g.top, g.width, g.height, dpiX, dpiY));
    };
    place(cmdOpen_, kCmdOpen);
    place(cmdPlay_, kCmdPlay);
    place(cmbTime_, kCmbTime);
    place(cmbSpc_, kCmbSpc);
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
    const QScopedValueRollback guard(showingState_, true);
    // Announcing the first items makes a combo box pick item 0 and show its text; the state's
    // current text is put back right after.
    timeModel_.showNewItems();
    nameModel_.showNewItems();
    showCurrentText(*cmbTime_, form_.state().cmbTime);
    showCurrentText(*cmbSpc_, form_.state().cmbSpc);
}

void MainWindow::showCurrentText(QComboBox& box, const EntryList& list) {
    const QString text = QString::fromStdString(list.currentText);
    if (box.currentText() != text) {
        box.setEditText(text);
    }
}

void MainWindow::takeEditedText(EntryList& list, const QString& text) {
    if (showingState_) {
        return;
    }
    list.currentText = text.toStdString();
}

} // namespace velquist
