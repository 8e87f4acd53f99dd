#include "ui/win32/taskbar_progress.h"

#include <algorithm>

namespace velquist::win32 {

TaskbarProgress::~TaskbarProgress() {
    if (taskbar_ != nullptr) {
        taskbar_->Release();
    }
}

UINT TaskbarProgress::buttonCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void TaskbarProgress::start(HWND window, const NowPlaying& now) {
    window_ = window;
    // The taskbar (Explorer) tells of the button even when this program runs elevated.
    ChangeWindowMessageFilterEx(window, buttonCreatedMessage(), MSGFLT_ALLOW, nullptr);
    void* taskbar = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                &taskbar))) {
        return;
    }
    taskbar_ = static_cast<ITaskbarList3*>(taskbar);
    if (FAILED(taskbar_->HrInit())) {
        taskbar_->Release();
        taskbar_ = nullptr;
        return;
    }
    // The button may exist already; if it does not, the message below comes once it does.
    show(now);
}

void TaskbarProgress::buttonCreated(const NowPlaying& now) {
    shown_ = false;
    show(now);
}

void TaskbarProgress::show(const NowPlaying& now) {
    if (taskbar_ == nullptr) {
        return;
    }
    ULONGLONG done = 0;
    ULONGLONG total = 0;
    if (now.playing && now.length && *now.length > 0) {
        total = static_cast<ULONGLONG>(*now.length);
        done = now.position <= 0 ? 0 : std::min(static_cast<ULONGLONG>(now.position), total);
    }
    const bool paused = total != 0 && now.paused;
    if (shown_ && done == done_ && total == total_ && paused == paused_) {
        return;
    }
    shown_ = true;
    done_ = done;
    total_ = total;
    paused_ = paused;
    if (total == 0) {
        taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
        return;
    }
    // Paused: the bar stays where the count holds, in the system's colour for a pause.
    taskbar_->SetProgressState(window_, paused ? TBPF_PAUSED : TBPF_NORMAL);
    taskbar_->SetProgressValue(window_, done, total);
}

} // namespace velquist::win32
