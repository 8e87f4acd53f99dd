/*
 * Collects a root process and the processes it started, directly or further down, from a tool help
 * snapshot, and finds their first visible, unowned top-level window in Z order. A process is
 * accepted as a child only if its own creation time, read by opening it, is no earlier than the
 * recorded time of the parent it names. processTree takes its own snapshot and hands it to
 * processTreeIn. findProcessTreeWindow passes that set to the EnumWindows callback through a
 * Search. processImageKey reads an executable's path on its own.
 */
#include "platform/win32/process_windows.h"

// windows.h first: the header below builds on its types.
#include <tlhelp32.h>

#include <map>
#include <set>
#include <vector>

namespace velquist::win32 {
namespace {

// One process's number and its parent's number, as the snapshot recorded them.
struct ProcessEntry {
    DWORD process;
    DWORD parent;
};

std::vector<ProcessEntry> processesIn(HANDLE snapshot) {
    std::vector<ProcessEntry> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID});
    }
    return processes;
}

// A process that cannot be opened (ended, or not ours to ask) gives 0, which processTreeIn takes
// as "not a child".
std::uint64_t creationTimeOf(DWORD process) {
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return 0;
    }
    const std::uint64_t created = processCreationTime(handle);
    CloseHandle(handle);
    return created;
}

// Carries the tree into the callback through the LPARAM; found stays nullptr when no window
// matches.
struct Search {
    const std::set<DWORD>* tree;
    HWND found;
};

// Called for each top-level window, the top of the Z order first; stops at the first match.
BOOL CALLBACK takeFirstOfTree(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD process = 0;
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr ||
        GetWindowThreadProcessId(window, &process) == 0 || search.tree->count(process) == 0) {
        return TRUE;
    }
    search.found = window;
    return FALSE;
}

} // namespace

std::uint64_t processCreationTime(HANDLE process) {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return 0;
    }
    // High half shifted up 32 bits, low half or-ed in: one 64-bit count, so two times compare as
    // plain numbers.
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::set<DWORD> processTree(DWORD root, std::uint64_t rootCreation) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        // Without a snapshot the tree is the root alone, so the root's own windows can still be
        // found.
        return {root};
    }
    std::set<DWORD> tree = processTreeIn(snapshot, root, rootCreation);
    CloseHandle(snapshot);
    return tree;
}

std::set<DWORD> processTreeIn(HANDLE snapshot, DWORD root, std::uint64_t rootCreation) {
    const std::vector<ProcessEntry> processes = processesIn(snapshot);
    // Each member keeps its creation time, so a child is compared with the parent it names and not
    // with the root.
    std::map<DWORD, std::uint64_t> tree{{root, rootCreation}};
    // Passes repeat because a child may be listed before its parent. For example, a grandchild
    // seen first is skipped in pass one and added in pass two. The loop ends after a pass that
    // adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ProcessEntry& entry : processes) {
            const auto parent = tree.find(entry.parent);
            // Members are never added twice, which bounds the passes; a process naming itself as
            // its parent is skipped.
            if (parent == tree.end() || tree.count(entry.process) != 0 ||
                entry.process == entry.parent) {
                continue;
            }
            const std::uint64_t created = creationTimeOf(entry.process);
            if (created != 0 && created >= parent->second) {
                tree.emplace(entry.process, created);
                grew = true;
            }
        }
    }
    std::set<DWORD> members;
    for (const auto& [process, created] : tree) {
        members.insert(process);
    }
    return members;
}

std::wstring processImageKey(DWORD process) {
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return {};
    }
    // Starts at MAX_PATH characters and doubles only on ERROR_INSUFFICIENT_BUFFER, stopping at
    // 32768; any other failure leaves length 0 and an empty key.
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(handle, 0, path.data(), &length)) {
            break;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) {
            length = 0;
            break;
        }
        path.resize(path.size() * 2);
    }
    CloseHandle(handle);
    // On success, length holds the characters written without the terminator; this cuts off the
    // spare zeros.
    path.resize(length);
    CharUpperBuffW(path.data(), length);
    return path;
}

HWND findProcessTreeWindow(DWORD root, std::uint64_t rootCreation) {
    const std::set<DWORD> tree = processTree(root, rootCreation);
    Search search{&tree, nullptr};
    EnumWindows(takeFirstOfTree, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace velquist::win32
