#include "platform/win32/shell_launch.h"

#include "platform/win32/shell_error_text.h"
#include "platform/win32/wide_text.h"

// windows.h first: the headers below build on its types.
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdint>
#include <optional>

namespace velquist::win32 {
namespace {

// Whether SPC files have a program to open them. Asked after a failed launch because the
// shell does not always say so itself (Wine leaves neither a result code nor an error).
bool spcFilesHaveOpenCommand() {
    DWORD length = 0;
    const HRESULT result =
        AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, L".spc", L"open", nullptr, &length);
    return (result == S_FALSE || result == S_OK) && length > 1;
}

} // namespace

LaunchResult openWithSpcPlayer(const std::string& path, const std::string& workingDirectory,
                               HWND owner, HeldPlayers& held) {
    const std::optional<std::wstring> file = toApiText(path);
    const std::optional<std::wstring> folder = toApiText(workingDirectory);
    if (!file) {
        return {false, "the file's name cannot be passed to Windows", {}};
    }
    if (!folder) {
        return {false, "the working folder's name cannot be passed to Windows", {}};
    }

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The ".spc" class chooses the program whatever the file is named, so an entry
    // named "x.exe" is handed to the SPC player and never run itself. No dialog of the
    // shell's own: a failure comes back to the caller as a reason.
    // The process started is kept, so that its window can be found whatever its title.
    info.fMask = SEE_MASK_CLASSNAME | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpClass = L".spc";
    info.lpVerb = L"open";
    info.lpFile = file->c_str();
    info.lpParameters = L"";
    info.lpDirectory = folder->empty() ? nullptr : folder->c_str();
    info.nShow = SW_SHOWNORMAL;

    SetLastError(ERROR_SUCCESS);
    const BOOL ok = ShellExecuteExW(&info);
    const DWORD systemError = GetLastError();
    const auto shellCode = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (ok && shellCode > 32) {
        return {true, {}, held.hold(info.hProcess)};
    }
    if (info.hProcess != nullptr) {
        CloseHandle(info.hProcess);
    }
    if (!spcFilesHaveOpenCommand()) {
        return {false, "no application is associated with SPC files", {}};
    }
    return {false, launchFailureText(shellCode, ok ? ERROR_SUCCESS : systemError), {}};
}

} // namespace velquist::win32
