#include "platform/platform.h"
#include "ui/win32/main_window.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <commctrl.h>

#include <memory>

// The program reads no command line.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int show) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    const std::unique_ptr<velquist::SystemServices> system = velquist::makeNativeSystem();

    // Creating the window loads it; closing it ends the program.
    velquist::win32::MainWindow window(*system);
    if (!window.create(show)) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog keys: Tab and Shift+Tab move the focus among the controls.
        if (!IsDialogMessageW(window.handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
