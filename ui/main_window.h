#pragma once

#include "core/main_form.h"
#include "ui/entry_list_model.h"
#include "ui/qt_platform.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace velquist {

/// The program's one window, `frmMain`: two buttons, the time box and the name box. It
/// forwards its events to the handlers of `MainForm` and shows the working state they leave;
/// the hidden working fields stay plain state in `MainForm`, out of the user's reach.
///
/// Constructing the window loads it (`Form_Load` runs once); closing it ends the program.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// `system` supplies the operating system's services and must outlive the window.
    explicit MainWindow(SystemServices& system, QWidget* parent = nullptr);

    MainForm& form() { return form_; }
    QtPlatform& platform() { return platform_; }

private:
    void placeControls();
    void connectEvents();
    QComboBox* makeEntryBox(const QString& name, EntryListModel& model, EntryList& list);
    // Brings the boxes in line with the working state: new items announced, current texts
    // shown. Safe to run at any time, also from inside a message box's event loop.
    void showState();
    void showCurrentText(QComboBox& box, const EntryList& list);
    void takeEditedText(EntryList& list, const QString& text);

    // Declared in this order: the platform before the logic that calls it, the logic before
    // the models that read its lists.
    QtPlatform platform_;
    MainForm form_;
    EntryListModel timeModel_;
    EntryListModel nameModel_;

    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdPlay_ = nullptr;
    QComboBox* cmbTime_ = nullptr;
    QComboBox* cmbSpc_ = nullptr;

    // Set while the window itself changes the boxes, so that their signals are not taken
    // for the user's edits.
    bool showingState_ = false;
};

} // namespace velquist
