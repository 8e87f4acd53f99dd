#pragma once

// The one window of a stand-in SPC player on Windows, as the Windows tests start them:
// titled with the file's name (without its folder) and the player's name, it ends the
// program's message loop when it is asked to close.

#include <windows.h>

#include <string>

namespace velquist::standin {

// Told on WM_CLOSE, before the window goes; nothing when unset.
inline void (*onClose)() = nullptr;

inline LRESULT CALLBACK playerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (onClose != nullptr) {
            onClose();
        }
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

inline std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// Shows the window "<file's name> - <player>" of the class `windowClass` and runs the
// program's messages until it is closed. Returns the program's exit code.
inline int runPlayerWindow(HINSTANCE instance, const wchar_t* windowClass, const std::wstring& file,
                           const wchar_t* player, SIZE size, int showCommand) {
    WNDCLASSW windowClassInfo{};
    windowClassInfo.lpfnWndProc = playerWindowProc;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClassInfo.lpszClassName = windowClass;
    RegisterClassW(&windowClassInfo);

    const std::wstring title = fileNameOf(file) + L" - " + player;
    const HWND window =
        CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace velquist::standin
