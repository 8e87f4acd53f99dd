#pragma once

#include "form/command_queue.h"
#include "form/control_places.h"
#include "form/main_form.h"
#include "form/state_view.h"
#include "ui/win32/control_tips.h"
#include "ui/win32/entry_box.h"
#include "ui/win32/taskbar_progress.h"
#include "ui/win32/win32_platform.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velquist::win32 {

/// The program's one window, `frmMain`, in Win32: two buttons, the time box and the name box,
/// and below them the buttons that steer the list (Pause, Previous, Stop, Next) and where the
/// list stands. It forwards its events to the handlers of `MainForm` and shows the working
/// state they leave through the `StateView` and the steering controls, as the Qt window does.
class MainWindow {
public:
    /// The window's class name, by which tests find it.
    static constexpr const wchar_t* kClassName = L"VelquistMainWindow";

    /// `system` supplies the operating system's services and must outlive the window.
    explicit MainWindow(System& system);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    /// Creates the window, loads it (`Form_Load` runs once) and shows it with `show`
    /// (SW_SHOWDEFAULT and the like). False when the window could not be created.
    bool create(int show);

    /// Opens the lists at `paths` (whole paths) in order, as "Open Spc List" does once a list is
    /// chosen, and SPC files and folders as the entries of a list naming them (see
    /// MainForm::openPaths), after those already given. They are opened from the message loop
    /// as one request, which waits while a message box or the Open dialog is up.
    void openLists(const std::vector<std::wstring>& paths);

    HWND handle() const { return window_; }

    /// Gives the window's keyboard shortcuts their turn at `message`, before the dialog keys:
    /// true when it was one and is handled. The message loop calls this for every message.
    bool translateShortcut(MSG& message);
    Win32Platform& platform() { return platform_; }
    MainForm& form() { return form_; }

    /// The controls' ids, for the window itself and the tests and benchmarks that drive it.
    /// None is IDOK or IDCANCEL: Enter and Escape click nothing.
    static constexpr int kCmdOpenId = 101;
    static constexpr int kCmdPlayId = 102;
    static constexpr int kCmbTimeId = 103;
    static constexpr int kCmbSpcId = 104;
    static constexpr int kCmdPauseId = 105;
    static constexpr int kCmdPreviousId = 106;
    static constexpr int kCmdStopId = 107;
    static constexpr int kCmdNextId = 108;
    static constexpr int kLblPositionId = 109;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    // Sizes the window for `dpi`, its client area `clientWidth` pixels wide (as designed when
    // that is narrower), and places the controls, with the message font of that dpi.
    void layOut(UINT dpi, int clientWidth);
    // Places the controls for a client area `clientWidth` pixels wide: the name box and the
    // position line take the width beyond the design.
    void placeControls(int clientWidth);
    // Holds the window, as the user sizes it, to the design's height and at least its width:
    // the limits of the system's sizing, and the frame dragged by its `edge` (WM_SIZING).
    void limitTrackSize(MINMAXINFO& limits) const;
    void holdSizingFrame(WPARAM edge, RECT& frame) const;
    void onCommand(int id, int code);
    // A choice closed the name box's drop-down (CBN_SELENDOK): an item picked there, with the
    // list open, is the entry to play.
    void onNameChosen();

    // The steering controls (main_window_steering.cpp): made after the others, in the focus
    // order Pause, Previous, Stop, Next; placed for `dpi`; shown after every event; clicked.
    void createSteeringControls();
    void layOutSteering(const ControlPlaces& places);
    void showSteering();
    // True when `id` is a steering button (clicked, or its shortcut pressed) and was handled.
    bool onSteeringCommand(int id);
    // Draws a symbol button; false when `item` is no control of the window's.
    bool drawItem(const DRAWITEMSTRUCT& item);
    // The keyboard shortcuts, each sending its button's command.
    void createShortcuts();
    // The program ends: a paused player is let go, never left held.
    void closing();
    void takeEditedText(int id);
    EntryBox* entryBox(int id) const;
    // Runs after each event's handler, so the window and its taskbar button show what the
    // handler left.
    void showState();

    // The desktop's ways in (main_window_desktop.cpp): the media keys, lists handed over by a
    // second start or dropped on the window, and the taskbar button. True when `message` was
    // one of them and is answered with `result`.
    bool handleDesktopMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Once the window shows: files may be dropped on it and its taskbar button shows progress.
    void startDesktop();
    // Queues a media key's command; false when `command` is no key the window takes.
    bool onMediaCommand(int command);
    // Every command from outside the window's own controls (lists on the command line, handed
    // over or dropped, the media keys) runs through here: from the message loop, in order,
    // and not while a message box or the Open dialog disables the window.
    void post(std::function<void()> command);
    // Brings the window to the front, or the message box or dialog it has up.
    void comeForward();

    Win32Platform platform_;
    MainForm form_;
    HWND window_ = nullptr;
    HWND cmdOpen_ = nullptr;
    HWND cmdPlay_ = nullptr;
    HWND cmdPause_ = nullptr;
    HWND cmdPrevious_ = nullptr;
    HWND cmdStop_ = nullptr;
    HWND cmdNext_ = nullptr;
    HWND lblPosition_ = nullptr;
    std::wstring shownPosition_;
    std::wstring shownPauseCaption_;
    ControlTips tips_;
    HACCEL shortcuts_ = nullptr;
    std::unique_ptr<EntryBox> cmbSpc_;
    std::unique_ptr<EntryBox> cmbTime_;
    std::unique_ptr<StateView> view_;
    HFONT font_ = nullptr;
    UINT dpi_ = 0;         // the dpi the window is laid out for; 0 until it is
    HWND focus_ = nullptr; // the control that had the focus when the window was deactivated
    // The commands from outside waiting their turn (see post).
    CommandQueue commands_;
    TaskbarProgress taskbar_;
};

} // namespace velquist::win32
