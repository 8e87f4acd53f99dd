// The operating system's services on Windows.
//
// Every text crosses into Windows as UTF-16 through the W functions. The A functions would
// convert to the ANSI code page and then call those same W functions, so for every text
// that has an ANSI form the result is the same; for a name with a character outside the
// code page ("Ω.spc" on a Western system) the A functions would see "?" in its place and
// fail to find the file or the player's window, while the W functions get it right.

#include "platform/system.h"
#include "platform/win32/audio_session_fader.h"
#include "platform/win32/process_windows.h"
#include "platform/win32/shell_error_text.h"
#include "platform/win32/thread_suspension.h"
#include "platform/win32/wide_text.h"

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace velquist {
namespace {

using win32::fromApiText;
using win32::toApiText;

HWND toHandle(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

WindowId toWindowId(HWND handle) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(handle));
}

// Closes a kernel handle when it goes out of scope.
class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    ~HandleCloser() { CloseHandle(handle_); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE handle_;
};

constexpr const char* kNotOrdinaryFile = "Not an ordinary file";

FileContents readFailure(std::string reason) {
    return {false, {}, std::move(reason)};
}

// The folder part of a full path; a drive root keeps its backslash ("C:\a.exe" gives "C:\").
std::wstring folderPart(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return path;
    }
    const bool atDriveRoot = separator == 2 && path[1] == L':';
    return path.substr(0, atDriveRoot ? separator + 1 : separator);
}

// Whether `path` names a device or a pipe rather than a file: the device namespace "\\.\"
// ("\\.\pipe\x", "\\.\COM1"), and "\\?\" unless a drive ("\\?\C:\") or a share
// ("\\?\UNC\") follows. Opening one may connect to a pipe's server or wait on a device.
bool namesDevice(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    if (path.rfind(L"\\\\.\\", 0) == 0) {
        return true;
    }
    if (path.rfind(L"\\\\?\\", 0) != 0) {
        return false;
    }
    const std::wstring_view rest = std::wstring_view(path).substr(4);
    const bool drive = rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\';
    const bool share = rest.size() >= 4 && (rest[0] == L'U' || rest[0] == L'u') &&
                       (rest[1] == L'N' || rest[1] == L'n') &&
                       (rest[2] == L'C' || rest[2] == L'c') && rest[3] == L'\\';
    return !drive && !share;
}

// Whether SPC files have a program to open them. Asked after a failed launch because the
// shell does not always say so itself (Wine leaves neither a result code nor an error).
bool spcFilesHaveOpenCommand() {
    DWORD length = 0;
    const HRESULT result =
        AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, L".spc", L"open", nullptr, &length);
    return (result == S_FALSE || result == S_OK) && length > 1;
}

// The processes the shell started for entries, each held by its handle until its entry ends:
// while a handle is open, its number cannot pass to another process.
class HeldPlayers {
public:
    HeldPlayers() = default;
    ~HeldPlayers() {
        for (const auto& [process, handle] : players_) {
            CloseHandle(handle);
        }
    }
    HeldPlayers(const HeldPlayers&) = delete;
    HeldPlayers& operator=(const HeldPlayers&) = delete;

    // The handle of `player`'s process while this program holds it and the number still
    // names that process (same creation time); nullptr otherwise.
    HANDLE process(const PlayerIdentity& player) const {
        const auto held = players_.find(static_cast<DWORD>(player.process));
        if (!player.known() || held == players_.end() ||
            win32::processCreationTime(held->second) != player.startTime) {
            return nullptr;
        }
        return held->second;
    }

    // Keeps the handle of the process the shell started, until its entry ends. The shell
    // gives none when it handed the file to a program that was already running (DDE).
    PlayerIdentity hold(HANDLE process) {
        if (process == nullptr) {
            return {};
        }
        const DWORD number = GetProcessId(process);
        const std::uint64_t created = win32::processCreationTime(process);
        if (number == 0 || created == 0) {
            CloseHandle(process);
            return {};
        }
        if (!players_.try_emplace(number, process).second) {
            // The same number still held means the same process: one handle is enough.
            CloseHandle(process);
        }
        return {number, created};
    }

    // Closes the handle of `player`'s process, when it is held.
    void release(const PlayerIdentity& player) {
        const auto held = players_.find(static_cast<DWORD>(player.process));
        if (held != players_.end()) {
            CloseHandle(held->second);
            players_.erase(held);
        }
    }

private:
    std::map<DWORD, HANDLE> players_;
};

class Win32Files final : public Files {
public:
    std::string currentDirectory() override {
        std::wstring buffer;
        for (;;) {
            const DWORD needed = GetCurrentDirectoryW(0, nullptr);
            if (needed == 0) {
                return {};
            }
            buffer.resize(needed);
            const DWORD written = GetCurrentDirectoryW(needed, buffer.data());
            if (written < needed) {
                buffer.resize(written);
                return fromApiText(buffer);
            }
            // The directory changed to a longer one in between: ask again.
        }
    }

    bool setCurrentDirectory(const std::string& folder) override {
        const std::optional<std::wstring> wide = toApiText(folder);
        return wide && !wide->empty() && SetCurrentDirectoryW(wide->c_str()) != 0;
    }

    std::string programFolder() override {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD size = static_cast<DWORD>(buffer.size());
            const DWORD written = GetModuleFileNameW(nullptr, buffer.data(), size);
            if (written == 0) {
                return {};
            }
            if (written < size) {
                buffer.resize(written);
                return fromApiText(folderPart(buffer));
            }
            buffer.resize(buffer.size() * 2); // cut short: try a larger buffer
        }
    }

    bool isOrdinaryFile(const std::string& path) override {
        const std::optional<std::wstring> wide = toApiText(path);
        if (!wide || wide->empty()) {
            return false;
        }
        // One exact name: "*" and "?" are not wildcards here but names no file can have.
        const DWORD attributes = GetFileAttributesW(wide->c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }

    FileContents readFile(const std::string& path) override {
        return readUpTo(path, kLargestReadableFile, true);
    }

    FileContents readFileStart(const std::string& path, std::size_t bytes) override {
        return readUpTo(path, bytes, false);
    }

    FolderFiles listFiles(const std::string& folder) override {
        const std::optional<std::wstring> wide = toApiText(folder);
        if (!wide || wide->empty()) {
            return {false, "the name is not a valid folder name", {}};
        }
        std::wstring pattern = *wide;
        if (pattern.back() != L'\\' && pattern.back() != L'/') {
            pattern += L'\\';
        }
        pattern += L'*';
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE) {
            return {false, win32::systemErrorText(GetLastError()), {}};
        }
        FolderFiles listing{true, {}, {}};
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                listing.names.push_back(fromApiText(found.cFileName));
            }
        } while (FindNextFileW(search, &found));
        const DWORD why = GetLastError();
        FindClose(search);
        if (why != ERROR_NO_MORE_FILES) {
            return {false, win32::systemErrorText(why), {}};
        }
        return listing;
    }

    PathStyle pathStyle() const override { return PathStyle::Windows; }

private:
    // Reads the file at `path`, a file on disk, up to `limit` bytes: all of it, or nothing when
    // it is larger and `whole` is asked for; its first `limit` bytes otherwise.
    static FileContents readUpTo(const std::string& path, std::size_t limit, bool whole) {
        const std::optional<std::wstring> wide = toApiText(path);
        if (!wide || wide->empty()) {
            return readFailure("the name is not a valid file name");
        }
        // Only files on disk are read: a pipe or a device might never answer or never end,
        // and the window would wait for good.
        if (namesDevice(*wide)) {
            return readFailure(kNotOrdinaryFile);
        }
        const HANDLE file = CreateFileW(
            wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return readFailure(win32::systemErrorText(GetLastError()));
        }
        const HandleCloser closer(file);
        // A device's name in any folder ("C:\\lists\\CON") opens the device.
        if (GetFileType(file) != FILE_TYPE_DISK) {
            return readFailure(kNotOrdinaryFile);
        }

        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size)) {
            return readFailure(win32::systemErrorText(GetLastError()));
        }
        if (whole && static_cast<unsigned long long>(size.QuadPart) > limit) {
            return FileContents{false, {}, {}, true};
        }

        // Read to the end rather than trusting the size: the file may grow while we read.
        FileContents contents{true, {}, {}};
        contents.bytes.reserve(
            static_cast<std::size_t>(std::min<unsigned long long>(size.QuadPart, limit)));
        char chunk[64 * 1024];
        for (;;) {
            const std::size_t wanted =
                whole ? sizeof chunk : std::min(sizeof chunk, limit - contents.bytes.size());
            if (wanted == 0) {
                return contents;
            }
            DWORD got = 0;
            if (!ReadFile(file, chunk, static_cast<DWORD>(wanted), &got, nullptr)) {
                return readFailure(win32::systemErrorText(GetLastError()));
            }
            if (got == 0) {
                return contents;
            }
            if (got > limit - contents.bytes.size()) {
                return FileContents{false, {}, {}, true};
            }
            contents.bytes.append(chunk, got);
        }
    }
};

// The players the shell starts, followed through the processes it hands back.
class Win32Players final : public Players {
public:
    explicit Win32Players(HeldPlayers& held) : held_(held) {}

    // The window that owns the shell's windows when an entry's file is opened (none while
    // null): whatever the shell shows for a launch belongs to it.
    void launchOwnedBy(WindowHost* host) { host_ = host; }

    LaunchResult openWithSpcPlayer(const std::string& path,
                                   const std::string& workingDirectory) override {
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
        info.hwnd = owner();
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
            return {true, {}, held_.hold(info.hProcess)};
        }
        if (info.hProcess != nullptr) {
            CloseHandle(info.hProcess);
        }
        if (!spcFilesHaveOpenCommand()) {
            return {false, "no application is associated with SPC files", {}};
        }
        return {false, win32::launchFailureText(shellCode, ok ? ERROR_SUCCESS : systemError), {}};
    }

    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override {
        // Only the process this program started and still holds is known here.
        if (held_.process(launched) == nullptr) {
            return {};
        }
        return {{launched.process, launched.startTime}, true};
    }

    WindowId findPlayerWindow(const PlayerIdentity& player) override {
        // Only a process this program started and still holds: while its handle is open,
        // its number cannot pass to another process.
        if (held_.process(player) == nullptr) {
            return 0;
        }
        return toWindowId(
            win32::findProcessTreeWindow(static_cast<DWORD>(player.process), player.startTime));
    }

    WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) override {
        const std::optional<std::wstring> wide = toApiText(title);
        if (!wide) {
            return 0;
        }
        // FindWindowEx walks the top-level windows with the title down the Z order; where
        // several carry it, the one of the entry's own player comes first.
        const HWND first = FindWindowExW(nullptr, nullptr, nullptr, wide->c_str());
        const bool preferring = held_.process(preferred) != nullptr;
        for (HWND window = first; preferring && window != nullptr;
             window = FindWindowExW(nullptr, window, nullptr, wide->c_str())) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == preferred.process) {
                return toWindowId(window);
            }
        }
        return toWindowId(first);
    }

    bool postCloseRequest(WindowId window) override {
        const HWND handle = toHandle(window);
        // PostMessage reads a null handle as "this thread" and HWND_BROADCAST as "every
        // top-level window"; only a window that exists may get the request.
        if (!IsWindow(handle)) {
            return false;
        }
        return PostMessageW(handle, WM_CLOSE, 0, 0) != 0;
    }

    // Windows players offer no common control to quit or stop them, and a process is only
    // ever asked to end through its windows.
    bool askPlayerToQuit(const PlayerIdentity& /*player*/) override { return false; }
    bool askPlayerToStop(const PlayerIdentity& /*player*/) override { return false; }
    bool terminatePlayer(const PlayerIdentity& /*player*/) override { return false; }
    // Each launch starts a process of its own, which a closing player cannot take over.
    void awaitClosingPlayer(const PlayerIdentity& /*launched*/) override {}

    // A player held by a pause is let go with it: nothing is ever left suspended.
    void releasePlayer(const PlayerIdentity& player) override {
        suspended_.erase(keyOf(player));
        held_.release(player);
    }

    // Windows players offer the desktop no control to pause them: a player this program
    // started (and still holds) is paused by suspending its threads and those of the
    // processes it started. Any other plays on while the count holds.
    PlayerPause pausePlayer(const PlayerIdentity& launched) override {
        if (held_.process(launched) == nullptr) {
            return PlayerPause::None;
        }
        const auto [entry, made] = suspended_.try_emplace(keyOf(launched));
        if (!entry->second.suspend(static_cast<DWORD>(launched.process), launched.startTime) &&
            made) {
            suspended_.erase(entry);
            return PlayerPause::None;
        }
        return PlayerPause::Suspended;
    }

    // Resumes exactly the threads the pause suspended.
    void resumePlayer(const PlayerIdentity& launched, PlayerPause how) override {
        if (how == PlayerPause::Suspended) {
            suspended_.erase(keyOf(launched));
        }
    }

private:
    // The program's window, for a launch's owner; a window that no longer exists is none.
    HWND owner() const {
        const HWND window = host_ != nullptr ? toHandle(host_->nativeHandle()) : nullptr;
        return IsWindow(window) ? window : nullptr;
    }

    using PlayerKey = std::tuple<std::uint64_t, std::uint64_t>;
    static PlayerKey keyOf(const PlayerIdentity& player) {
        return {player.process, player.startTime};
    }

    HeldPlayers& held_;
    WindowHost* host_ = nullptr;
    // The paused players' suspended threads, resumed as each is erased (and when the system
    // goes, before the players' handles are closed).
    std::map<PlayerKey, win32::SuspendedThreads> suspended_;
};

// The players' sound, faded through their audio sessions.
class Win32Sound final : public PlayerSound {
public:
    explicit Win32Sound(HeldPlayers& held) : held_(held) {}

    // Only a process this program started and still holds is faded: a file handed to a player
    // that was already running (no process told) leaves no player to follow, as it does for
    // findEntryPlayer. The fader takes a handle of its own, since the entry's may be given
    // back while the volume is still being put back.
    void fade(const PlayerIdentity& launched, const SoundFade& soundFade) override {
        const HANDLE process = held_.process(launched);
        if (process != nullptr) {
            fader_.fade(launched, process, soundFade);
        }
    }

    void restore(const PlayerIdentity& launched, SoundRestore when) override {
        fader_.restore(launched, when);
    }
    void hold(const PlayerIdentity& launched) override { fader_.hold(launched); }

private:
    HeldPlayers& held_;
    win32::AudioSessionFader fader_;
};

// The members go in the reverse of their order: the fades first (their volumes put back),
// then the players (every thread a pause still holds resumed), and only then the players'
// handles.
class Win32System final : public System {
public:
    Files& files() override { return files_; }
    Players& players() override { return players_; }
    PlayerSound& sound() override { return sound_; }
    // The window owns the launches; the services never wait on other programs.
    void setWindowHost(WindowHost* host) override { players_.launchOwnedBy(host); }

private:
    HeldPlayers held_;
    Win32Files files_;
    Win32Players players_{held_};
    Win32Sound sound_{held_};
};

} // namespace

std::unique_ptr<System> makeNativeSystem() {
    return std::make_unique<Win32System>();
}

} // namespace velquist
