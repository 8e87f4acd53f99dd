/*
 * Writes and removes a registry association that makes .spc files open with a given program.
 * registerSpcPlayer writes two default values, the extension's class name and the class's open
 * command, under both the current user's and the machine's classes. Only the user's write decides
 * the result. unregisterSpcPlayer deletes the class and extension keys under both roots.
 */
#include "spc_association.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

#include <initializer_list>

namespace {

constexpr wchar_t kExtensionKey[] = L"Software\\Classes\\.spc";
constexpr wchar_t kClassName[] = L"Velquist.TestSpcPlayer";
constexpr wchar_t kClassKey[] = L"Software\\Classes\\Velquist.TestSpcPlayer";
constexpr wchar_t kCommandKey[] =
    L"Software\\Classes\\Velquist.TestSpcPlayer\\shell\\open\\command";

bool setDefaultValue(HKEY root, const wchar_t* keyPath, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    // The byte count includes the terminating null that REG_SZ data carries: a five-letter value
    // takes 12 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, nullptr, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// `&&` stops at a failed extension key, so the command is then not written.
bool registerUnder(HKEY root, const std::wstring& command) {
    return setDefaultValue(root, kExtensionKey, kClassName) &&
           setDefaultValue(root, kCommandKey, command);
}

} // namespace

bool registerSpcPlayer(const std::string& programPath) {
    const std::wstring program = velquist::win32::toApiText(programPath).value_or(L"");
    const std::wstring command = L"\"" + program + L"\" \"%1\"";
    const bool forUser = registerUnder(HKEY_CURRENT_USER, command);
    // Without the rights for the machine's classes, the user's alone must do.
    registerUnder(HKEY_LOCAL_MACHINE, command);
    return forUser;
}

void unregisterSpcPlayer() {
    // Both roots are cleared whether or not they were written, and any failed deletion is ignored.
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        RegDeleteTreeW(root, kClassKey);
        RegDeleteTreeW(root, kExtensionKey);
    }
}
