#include "ui/win32/list_handover.h"

#include "ui/win32/main_window.h"
#include "ui/win32/window_messages.h"

#include <string_view>

namespace velquist::win32 {
namespace {

// Long enough for a busy machine; the running window answers at once and opens the lists
// later.
constexpr UINT kAnswerMilliseconds = 10000;

// A path that names its drive and folder fully: "C:\..." or "\\server\..." (and "\\?\...").
bool isWhole(std::wstring_view path) {
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    const auto driveLetter = [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    };
    if (path.size() >= 3 && driveLetter(path[0]) && path[1] == L':' && separator(path[2])) {
        return true;
    }
    return path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
}

} // namespace

std::wstring handoverData(const std::vector<std::wstring>& lists) {
    std::wstring data;
    for (const std::wstring& list : lists) {
        data += list;
        data += L'\0';
    }
    return data;
}

std::optional<std::vector<std::wstring>> listsHandedOver(const COPYDATASTRUCT& data) {
    if (data.dwData != kListHandover || data.lpData == nullptr || data.cbData == 0 ||
        data.cbData > kMostHandoverBytes || data.cbData % sizeof(wchar_t) != 0) {
        return std::nullopt;
    }
    const std::wstring_view text(static_cast<const wchar_t*>(data.lpData),
                                 data.cbData / sizeof(wchar_t));
    if (text.back() != L'\0') {
        return std::nullopt;
    }
    std::vector<std::wstring> lists;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L'\0', start);
        const std::wstring_view path = text.substr(start, end - start);
        if (!isWhole(path)) {
            return std::nullopt;
        }
        lists.emplace_back(path);
        start = end + 1;
    }
    return lists;
}

bool handOverToRunningCopy(const std::vector<std::wstring>& lists) {
    const HWND running = FindWindowW(MainWindow::kClassName, nullptr);
    if (running == nullptr) {
        return false;
    }
    if (lists.empty()) {
        // Started from the foreground, this start may let the running window come to the
        // front, and asks it to. It runs whether or not it comes forward: no second is made.
        DWORD process = 0;
        GetWindowThreadProcessId(running, &process);
        AllowSetForegroundWindow(process);
        PostMessageW(running, kComeForward, 0, 0);
        return true;
    }
    const std::wstring text = handoverData(lists);
    const auto bytes = text.size() * sizeof(wchar_t);
    if (bytes > kMostHandoverBytes) {
        return false;
    }
    COPYDATASTRUCT data{};
    data.dwData = kListHandover;
    data.cbData = static_cast<DWORD>(bytes);
    data.lpData = const_cast<wchar_t*>(text.data());
    DWORD_PTR answer = FALSE;
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_BLOCK | SMTO_ABORTIFHUNG, kAnswerMilliseconds, &answer) != 0 &&
           answer == TRUE;
}

} // namespace velquist::win32
