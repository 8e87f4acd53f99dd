/*
 * Runs a real top-level window on a thread of its own: the constructor starts the thread, which
 * creates the window and pumps its messages, while the constructor polls created_ for up to ten
 * seconds. CreateWindowExW passes a pointer to receivedClose_, which the window procedure stores
 * in the window's user data so that WM_CLOSE can set it. WM_DESTROY posts a quit message, which
 * ends the pump and sets gone_. The destructor posts kDestroyRequest while the window still
 * exists, then joins the thread.
 */
#include "test_window.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

#include <chrono>

namespace {

constexpr wchar_t kWindowClass[] = L"VelquistTestWindow";
// Asks the window's own thread to destroy it (only the owning thread may).
constexpr UINT kDestroyRequest = WM_APP + 1;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before this one find no pointer stored; only WM_CLOSE dereferences it.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* receivedClose =
        reinterpret_cast<std::atomic<bool>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CLOSE:
        *receivedClose = true;
        DestroyWindow(window);
        return 0;
    case kDestroyRequest:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void registerWindowClass() {
    // The static makes registration happen once per process, and a later TestWindow reuses the
    // class.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

// Checks every 10 ms, so a 10000 ms wait makes about a thousand checks before giving up.
bool waitFor(const std::atomic<bool>& flag, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!flag) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

} // namespace

TestWindow::TestWindow(const std::string& title) {
    registerWindowClass();
    const std::wstring wideTitle = velquist::win32::toApiText(title).value_or(L"");
    thread_ = std::thread([this, wideTitle] { run(wideTitle); });
    // The result is ignored: after a ten-second timeout, id() is still 0.
    waitFor(created_, 10000);
}

TestWindow::~TestWindow() {
    if (!gone_) {
        PostMessageW(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id_.load())),
                     kDestroyRequest, 0, 0);
    }
    thread_.join();
}

bool TestWindow::waitUntilGone(int milliseconds) {
    return waitFor(gone_, milliseconds);
}

void TestWindow::run(const std::wstring& title) {
    const HWND window = CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW,
                                        CW_USEDEFAULT, CW_USEDEFAULT, 300, 100, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), &receivedClose_);
    // id_ is set before created_, so the constructor never returns with an unset id; a failed
    // creation stores 0.
    id_ = static_cast<velquist::WindowId>(reinterpret_cast<std::uintptr_t>(window));
    created_ = true;
    if (window == nullptr) {
        gone_ = true;
        return;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    // GetMessageW gives 0 on WM_QUIT and -1 on error, and either ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    gone_ = true;
}
