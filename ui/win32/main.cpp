#include "platform/system.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/list_arguments.h"
#include "ui/win32/list_handover.h"
#include "ui/win32/main_window.h"
#include "ui/win32/start_answer.h"

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <commctrl.h>
#include <objbase.h>

#include <memory>
#include <string>

// The command line: "--no-fade" plays every entry to its end at full volume; "--help" and
// "--version" answer and end; "--" ends the options; an unknown option is refused; every
// other argument names a list to open, in order, once the window shows.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int show) {
    // Made whole now: the running window, and opening a list, have current folders of their own.
    const velquist::StartArguments<std::wstring> arguments = velquist::win32::startArguments();
    // --help, --version and an unknown option end here, before any window or hand-over.
    switch (arguments.action) {
    case velquist::StartAction::Help:
        velquist::win32::answerStarter(velquist::kCommandLineHelp, false);
        return 0;
    case velquist::StartAction::Version:
        velquist::win32::answerStarter(std::string("velquist ") + VELQUIST_VERSION + "\n", false);
        return 0;
    case velquist::StartAction::Refuse:
        velquist::win32::answerStarter("velquist: unknown option '" +
                                           velquist::win32::fromApiText(arguments.refused) +
                                           "'\nTry 'velquist --help' for more information.\n",
                                       true);
        return 2;
    case velquist::StartAction::Run:
        break;
    }

    // One Velquist a session, decided before any window exists: a second start hands its lists
    // to the window that runs, or brings it to the front, and ends. Only the lists go: the
    // options are for a copy that this start begins, and the running one keeps its own.
    if (velquist::win32::handOverToRunningCopy(arguments.lists)) {
        return 0;
    }

    // The taskbar's progress is a COM object of the shell, which wants a single-threaded
    // apartment (as the shell's file functions do).
    const bool comStarted =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    const std::unique_ptr<velquist::System> system = velquist::makeNativeSystem();

    int exitCode = 1;
    {
        // Creating the window loads it; closing it ends the program.
        velquist::win32::MainWindow window(*system);
        if (window.create(show)) {
            // Before any list opens, so that no entry plays with the fades on.
            window.form().state().endFades = arguments.endFades;
            window.openLists(arguments.lists);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                // The shortcuts first, then the dialog keys: Tab and Shift+Tab move the focus
                // among the controls.
                if (!window.translateShortcut(message) &&
                    !IsDialogMessageW(window.handle(), &message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            exitCode = static_cast<int>(message.wParam);
        }
    }
    if (comStarted) {
        CoUninitialize();
    }
    return exitCode;
}
