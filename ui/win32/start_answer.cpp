#include "ui/win32/start_answer.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace velquist::win32 {
namespace {

// A redirected output (a file, a pipe) takes the text as UTF-8 bytes.
bool writeToRedirectedOutput(HANDLE output, const std::string& text) {
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        GetFileType(output) == FILE_TYPE_CHAR) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// The console of the program that started this one (a command prompt), when there is one.
bool writeToStartersConsole(DWORD which, const std::wstring& text) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return false;
    }
    const HANDLE console = GetStdHandle(which);
    DWORD written = 0;
    const bool done =
        console != nullptr && console != INVALID_HANDLE_VALUE &&
        WriteConsoleW(console, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
    FreeConsole();
    return done;
}

} // namespace

void answerStarter(const std::string& text, bool error) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    if (writeToRedirectedOutput(GetStdHandle(which), text)) {
        return;
    }
    const std::wstring wide = toApiText(text).value_or(L"");
    if (writeToStartersConsole(which, wide)) {
        return;
    }
    MessageBoxW(nullptr, wide.c_str(), L"Velquist",
                MB_OK | (error ? MB_ICONWARNING : MB_ICONINFORMATION));
}

} // namespace velquist::win32
