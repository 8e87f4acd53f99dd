// The window's part in the desktop: the media keys, lists handed over by a second start of the
// program or dropped on the window, and the playing entry's progress on the taskbar button.

#include "ui/win32/main_window.h"

#include "form/now_playing.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/list_handover.h"
#include "ui/win32/window_messages.h"

#include <shellapi.h>

namespace velquist::win32 {
namespace {

// The files dropped with `drop`, in order.
std::vector<std::wstring> droppedFiles(HDROP drop) {
    std::vector<std::wstring> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) {
            continue;
        }
        std::wstring file(length + 1, L'\0');
        file.resize(DragQueryFileW(drop, i, file.data(), length + 1));
        files.push_back(std::move(file));
    }
    DragFinish(drop);
    return files;
}

} // namespace

void MainWindow::showState() {
    view_->show();
    showSteering();
    taskbar_.show(nowPlaying(form_.state()));
}

void MainWindow::startDesktop() {
    DragAcceptFiles(window_, TRUE);
    taskbar_.start(window_, nowPlaying(form_.state()));
}

void MainWindow::openLists(const std::vector<std::wstring>& paths) {
    if (paths.empty()) {
        return;
    }
    std::vector<std::string> whole;
    whole.reserve(paths.size());
    for (const std::wstring& path : paths) {
        whole.push_back(fromApiText(path));
    }
    post([this, whole = std::move(whole)] { form_.openPaths(whole); });
}

void MainWindow::post(std::function<void()> command) {
    // The first command waiting runs as soon as the window is free, before input that came
    // after it (a posted message comes before input). Those behind it are run by the run that
    // is already on its way, so that a flood posts no flood of messages.
    const bool first = commands_.empty();
    commands_.post(std::move(command));
    if (first) {
        PostMessageW(window_, kRunQueuedCommands, 0, 0);
    }
}

void MainWindow::comeForward() {
    if (IsIconic(window_)) {
        ShowWindow(window_, SW_RESTORE);
    }
    // While a message box or the Open dialog is up the window is disabled: the box comes
    // forward instead, so that it has the keyboard.
    const HWND popup = GetLastActivePopup(window_);
    SetForegroundWindow(popup != nullptr && IsWindowVisible(popup) ? popup : window_);
}

bool MainWindow::onMediaCommand(int command) {
    switch (command) {
    case APPCOMMAND_MEDIA_NEXTTRACK:
        post([this] { form_.nextEntry(); });
        return true;
    case APPCOMMAND_MEDIA_PREVIOUSTRACK:
        post([this] { form_.previousEntry(); });
        return true;
    case APPCOMMAND_MEDIA_STOP:
        post([this] { form_.stopPlaying(); });
        return true;
    case APPCOMMAND_MEDIA_PLAY_PAUSE:
        post([this] { form_.playPause(); });
        return true;
    case APPCOMMAND_MEDIA_PLAY:
        post([this] { form_.play(); });
        return true;
    case APPCOMMAND_MEDIA_PAUSE:
        post([this] { form_.pause(); });
        return true;
    default:
        return false;
    }
}

bool MainWindow::handleDesktopMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == TaskbarProgress::buttonCreatedMessage()) {
        taskbar_.buttonCreated(nowPlaying(form_.state()));
        result = 0;
        return true;
    }
    switch (message) {
    case WM_APPCOMMAND:
        // Queued as every command from outside: a key pressed while a message box or the Open
        // dialog is up waits for it to close.
        if (!onMediaCommand(GET_APPCOMMAND_LPARAM(lParam))) {
            return false;
        }
        result = TRUE;
        return true;
    case WM_COPYDATA: {
        // Another program's data: only a well-formed handover of lists is taken. Each path is
        // opened as "Open Spc List" would open it, so one that names no readable list gets that
        // command's message and the others are still opened. They are opened later, so that
        // the sender is answered at once; the window comes forward now, as the user who
        // opened the lists expects.
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto lists = data != nullptr ? listsHandedOver(*data) : std::nullopt;
        if (lists) {
            openLists(*lists);
            comeForward();
        }
        result = lists ? TRUE : FALSE;
        return true;
    }
    case WM_DROPFILES:
        openLists(droppedFiles(reinterpret_cast<HDROP>(wParam)));
        result = 0;
        return true;
    case WM_TIMER:
        if (wParam != kRunQueuedCommandsTimer) {
            return false;
        }
        KillTimer(window_, kRunQueuedCommandsTimer);
        [[fallthrough]];
    case kRunQueuedCommands:
        // None runs while a message box or the Open dialog disables the window: the rest run
        // once it is enabled again. A run takes a slice of time at most; the commands left go
        // on from a timer, whose message comes after the input and painting that wait
        // meanwhile (a posted one would come before them).
        if (commands_.run() && !commands_.held()) {
            SetTimer(window_, kRunQueuedCommandsTimer, USER_TIMER_MINIMUM, nullptr);
        }
        result = 0;
        return true;
    case kComeForward:
        comeForward();
        result = TRUE;
        return true;
    case WM_ENABLE:
        // A message box or the Open dialog has gone: what came meanwhile runs now.
        if (wParam != FALSE && !commands_.empty()) {
            PostMessageW(window_, kRunQueuedCommands, 0, 0);
        }
        return false;
    default:
        return false;
    }
}

} // namespace velquist::win32
