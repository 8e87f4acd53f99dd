#include "platform/win32/shell_error_text.h"

#include "platform/win32/wide_text.h"

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <shellapi.h>

#include <string_view>

namespace velquist::win32 {
namespace {

struct ShellCodeText {
    std::intptr_t code;
    std::string_view text;
};

// The shell's result codes in the user's terms: the program behind the SPC association is
// what the user has to set right.
constexpr ShellCodeText kShellCodeTexts[] = {
    {SE_ERR_FNF, "the file or the program registered for SPC files was not found"},
    {SE_ERR_PNF, "the folder of the file or of the program registered for SPC files was not "
                 "found"},
    {SE_ERR_ACCESSDENIED, "access was denied"},
    {SE_ERR_OOM, "there was not enough memory"},
    {ERROR_BAD_FORMAT, "the program registered for SPC files is not a valid Windows program"},
    {SE_ERR_SHARE, "a sharing violation occurred"},
    {SE_ERR_ASSOCINCOMPLETE, "the association of SPC files with a program is incomplete"},
    {SE_ERR_DDETIMEOUT, "the program registered for SPC files did not answer in time"},
    {SE_ERR_DDEFAIL, "the program registered for SPC files refused the file"},
    {SE_ERR_DDEBUSY, "the program registered for SPC files was busy"},
    {SE_ERR_NOASSOC, "no application is associated with SPC files"},
    {SE_ERR_DLLNOTFOUND, "a library that the program registered for SPC files needs was not "
                         "found"},
};

} // namespace

std::string systemErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) {
        text = fromApiText(std::wstring_view(buffer, length));
    }
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    // The reason goes into a sentence that ends in its own full stop ("Cannot read the list
    // file a.spl: File not found."): one full stop, not two.
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    if (text.empty()) {
        text = "system error " + std::to_string(error);
    }
    return text;
}

std::string launchFailureText(std::intptr_t shellCode, unsigned long systemError) {
    for (const ShellCodeText& known : kShellCodeTexts) {
        if (known.code == shellCode) {
            return std::string(known.text);
        }
    }
    if (systemError != ERROR_SUCCESS) {
        return systemErrorText(systemError);
    }
    return "the shell could not open the file (code " + std::to_string(shellCode) + ")";
}

} // namespace velquist::win32
