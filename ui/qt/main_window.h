#pragma once

#include "form/command_queue.h"
#include "form/main_form.h"
#include "form/state_view.h"
#include "ui/qt/entry_box.h"
#include "ui/qt/position_label.h"
#include "ui/qt/qt_platform.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>

class QCloseEvent;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QPushButton;
class QResizeEvent;

namespace velquist {

/// The program's one window, `frmMain`: "Open Spc List" and "Play", the time box and the name
/// box, and below them the buttons that steer the list (Pause, Previous, Stop, Next) and the
/// line that says where the list stands. It forwards its events to the handlers of `MainForm`
/// and shows the working state they leave through the `StateView`; the hidden working fields
/// stay plain state in `MainForm`, out of the user's reach.
///
/// Constructing the window loads it (`Form_Load` runs once); closing it ends the program, and
/// ends the entry's player as Stop does (`MainForm::closing`), a held one included.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// `system` supplies the operating system's services and must outlive the window.
    explicit MainWindow(System& system, QWidget* parent = nullptr);

    /// Opens `paths` in order, each made whole first: each list as "Open Spc List" does once
    /// it is chosen, and SPC files and folders as the entries of a list that names them (see
    /// MainForm::openPaths), with their messages in one box. Used for the paths given on the
    /// command line, dropped on the window or handed over.
    void openLists(const QStringList& paths);

    /// Every command from outside the window's own controls (lists, SPC files and folders
    /// given on the command line, dropped or handed over; the desktop's media controls) runs
    /// through here: after the event being handled, in the order they came, and not while a
    /// message box or the Open dialog waits for the user or a handler waits on another
    /// program.
    void post(std::function<void()> command);

    /// Shows the state that the last event left in the controls, and tells whoever follows it.
    void showState();

    MainForm& form() { return form_; }
    QtPlatform& platform() { return platform_; }

signals:
    /// An event has run to its end and the window shows the state it left.
    void stateShown();

protected:
    // Local files and folders dropped on the window are opened as openLists opens them, as a
    // command of the queue.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The program ends with its window: the entry's player is ended as Stop ends it, a held
    // one included. While a handler waits on another program, the window closes once it is
    // done.
    void closeEvent(QCloseEvent* event) override;
    // The name box and the position line follow the window's width.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window may be made wider than designed, never narrower, and keeps its height.
    void setDesignSize();
    // Places the controls for the window's width.
    void placeControls();
    void connectEvents();
    void addShortcuts();
    void runCommands();
    // Brings every control in line with the state, also from inside a message box's loop.
    void showControls();
    // The listener picked entry `index` in the name box's drop-down.
    void entryPicked(std::size_t index);

    // Declared in this order: the platform before the logic that calls it, the logic before
    // the boxes and the view that show its state.
    QtPlatform platform_;
    MainForm form_;
    QtEntryBox timeBox_;
    QtEntryBox nameBox_;
    StateView view_;

    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdPlay_ = nullptr;
    QComboBox* cmbTime_ = nullptr;
    QComboBox* cmbSpc_ = nullptr;
    QPushButton* cmdPause_ = nullptr;
    QPushButton* cmdPrevious_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    PositionLabel* lblPosition_ = nullptr;

    CommandQueue commands_;
    QTimer commandTimer_; // runs the commands: at once, or again after a modal dialog
    QTimer closeRetry_;   // closes the window once a handler's wait on another program is over
};

} // namespace velquist
