#pragma once

#include "form/main_form.h"
#include "form/state_view.h"
#include "ui/win32/entry_box.h"
#include "ui/win32/win32_platform.h"

#include <windows.h>

#include <memory>

namespace velquist::win32 {

/// The program's one window, `frmMain`, in Win32: two buttons, the time box and the name box.
/// It forwards its events to the handlers of `MainForm` and shows the working state they leave
/// through the `StateView`, as the Qt window does.
class MainWindow {
public:
    /// The window's class name, by which tests find it.
    static constexpr const wchar_t* kClassName = L"VelquistMainWindow";

    /// `system` supplies the operating system's services and must outlive the window.
    explicit MainWindow(SystemServices& system);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    /// Creates the window, loads it (`Form_Load` runs once) and shows it with `show`
    /// (SW_SHOWDEFAULT and the like). False when the window could not be created.
    bool create(int show);

    HWND handle() const { return window_; }
    Win32Platform& platform() { return platform_; }
    MainForm& form() { return form_; }

    /// The controls' ids, for the tests and benchmarks that drive the window.
    static constexpr int kCmdOpenId = 101;
    static constexpr int kCmdPlayId = 102;
    static constexpr int kCmbTimeId = 103;
    static constexpr int kCmbSpcId = 104;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    // Sizes the window and places the controls for `dpi`, with the message font of that dpi.
    void layOut(UINT dpi);
    void onCommand(int id, int code);
    void takeEditedText(int id);
    EntryBox* entryBox(int id) const;
    // Runs after each event's handler, so the window shows what the handler left.
    void showState() { view_->show(); }

    Win32Platform platform_;
    MainForm form_;
    HWND window_ = nullptr;
    HWND cmdOpen_ = nullptr;
    HWND cmdPlay_ = nullptr;
    std::unique_ptr<EntryBox> cmbSpc_;
    std::unique_ptr<EntryBox> cmbTime_;
    std::unique_ptr<StateView> view_;
    HFONT font_ = nullptr;
    HWND focus_ = nullptr; // the control that had the focus when the window was deactivated
};

} // namespace velquist::win32
