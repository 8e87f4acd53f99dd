#include "ui/win32/list_handover.h"

#include "ui/win32/main_window.h"
#include "ui/win32/window_messages.h"

namespace velquist::win32 {
namespace {

// The session's namespace: each signed-in user has a running copy of their own.
constexpr wchar_t kRunningCopyMutex[] = L"Local\\Velquist.RunningCopy";

// How long a second start waits for the running copy's window to show and take its lists.
// The first start shows its window within a second or two even when many start at once.
constexpr ULONGLONG kWaitForWindowMilliseconds = 8000;

// Long enough for a busy machine; the running window answers at once and opens the lists
// later. A window busy for longer is still sent the lists (no giving up on a window that only
// seems hung), and may take them once it is free.
constexpr UINT kAnswerMilliseconds = 10000;

// How often a second start looks again for the running copy's window.
constexpr DWORD kLookAgainMilliseconds = 20;

enum class Offer {
    Taken,      // the window answered that it took the lists (or comes forward)
    NotReady,   // the window did not take them yet: it is still being made, or just went
    Unanswered, // the window may have them and did not answer: it is busy or hung
};

// Offers `lists` (or, with none, the request to come forward) to `running`, after letting its
// process take the foreground: a start from the foreground may pass that right on.
Offer offer(HWND running, const std::wstring& data, bool comeForwardOnly) {
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = FALSE;
    LRESULT sent = 0;
    if (comeForwardOnly) {
        sent = SendMessageTimeoutW(running, kComeForward, 0, 0, SMTO_BLOCK, kAnswerMilliseconds,
                                   &answer);
    } else {
        COPYDATASTRUCT copy{};
        copy.dwData = kListHandover;
        copy.cbData = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        copy.lpData = const_cast<wchar_t*>(data.data());
        sent = SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                   SMTO_BLOCK, kAnswerMilliseconds, &answer);
    }
    if (sent != 0) {
        // Before its window procedure is in place, a new window answers FALSE to both.
        return answer == TRUE ? Offer::Taken : Offer::NotReady;
    }
    return IsWindow(running) ? Offer::Unanswered : Offer::NotReady;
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
    const auto lists = readHandoverPayload(data.dwData, data.lpData, data.cbData);
    if (!lists) {
        return std::nullopt;
    }
    std::vector<std::wstring> paths;
    paths.reserve(lists->size());
    for (const std::u16string& list : *lists) {
        paths.emplace_back(list.begin(), list.end());
    }
    return paths;
}

bool handOverToRunningCopy(const std::vector<std::wstring>& lists) {
    const std::wstring data = handoverData(lists);
    if (data.size() * sizeof(wchar_t) > kMostHandoverBytes) {
        return false; // more than any command line holds: never sent
    }
    // Whoever holds the mutex is the running copy. It is never released by hand: the system
    // releases it when the process ends, and the next start to wait for it takes it over.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, kRunningCopyMutex);
    const ULONGLONG deadline = GetTickCount64() + kWaitForWindowMilliseconds;
    for (;;) {
        if (mutex != nullptr) {
            const DWORD taken = WaitForSingleObject(mutex, 0);
            if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
                return false; // this start is the running copy; the handle stays open
            }
        }
        if (const HWND running = FindWindowW(MainWindow::kClassName, nullptr); running != nullptr) {
            const Offer answer = offer(running, data, lists.empty());
            if (answer != Offer::NotReady) {
                // A window that did not answer may still open the lists when it wakes: a
                // window of this start's own would open them a second time.
                if (mutex != nullptr) {
                    CloseHandle(mutex);
                }
                return true;
            }
        }
        if (mutex == nullptr || GetTickCount64() >= deadline) {
            // Without the mutex there is no one to wait for; and a running copy whose window
            // never showed is stuck: this start opens its lists in a window of its own.
            if (mutex != nullptr) {
                CloseHandle(mutex);
            }
            return false;
        }
        Sleep(kLookAgainMilliseconds);
    }
}

} // namespace velquist::win32
