// How long opening a list of 1,000 entries and a full one takes in the Windows program, against
// filling two fresh combo boxes with one CB_ADDSTRING per item, in the same run. Run under Wine
// by `make bench`.
//
//   open_bench_win32.exe [RUNS]
//
// Each run uses a fresh window: "Open Spc List" is clicked with the dialog answered at once,
// and the name box's drop-down is opened and drawn; the time covers reading the file,
// decoding, scanning, both boxes taking their items, and the first drop-down.

#include "core/entry_list.h"
#include "platform/system.h"
#include "ui/win32/main_window.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSizes[] = {1000, static_cast<int>(velquist::EntryList::kCapacity)};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the window's posted work (paints, the drop-down's) run.
void settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::string trackName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "track%05d.spc", i);
    return name;
}

std::string listText(int entries) {
    std::string text;
    for (int i = 1; i <= entries; ++i) {
        text += trackName(i) + ",120\r\n";
    }
    return text;
}

// Opens the box's drop-down and waits until it has drawn itself.
void dropDown(HWND box) {
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(box, &info);
    UpdateWindow(info.hwndList);
    settle();
}

void closeDropDown(HWND box) {
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    settle();
}

// The whole open through the window, in milliseconds.
double openThroughWindow(const std::string& listPath, int entries) {
    const std::unique_ptr<velquist::System> system = velquist::makeNativeSystem();
    velquist::win32::MainWindow window(*system);
    if (!window.create(SW_SHOWNOACTIVATE)) {
        std::fprintf(stderr, "the window could not be created\n");
        std::exit(1);
    }
    window.platform().replaceFileChooser(
        [&listPath](const std::string&, const std::vector<velquist::FileFilter>&) {
            return std::vector<std::string>{listPath};
        });
    settle();
    const HWND names = GetDlgItem(window.handle(), velquist::win32::MainWindow::kCmbSpcId);
    const Clock::time_point start = Clock::now();
    SendMessageW(window.handle(), WM_COMMAND,
                 MAKEWPARAM(velquist::win32::MainWindow::kCmdOpenId, BN_CLICKED), 0);
    const double opened = millisecondsSince(start);
    dropDown(names);
    const double elapsed = millisecondsSince(start);
    std::printf("  the Open command and both boxes %.1f ms, then the first drop-down %.1f ms\n",
                opened, elapsed - opened);
    const auto count = SendMessageW(names, CB_GETCOUNT, 0, 0);
    if (count != entries) {
        std::fprintf(stderr, "the name box holds %lld items, not %d\n",
                     static_cast<long long>(count), entries);
        std::exit(1);
    }
    closeDropDown(names);
    return elapsed;
}

// Two fresh, ordinary combo boxes filled with one CB_ADDSTRING per item, and the name box's
// first drop-down, in milliseconds.
double fillItemByItem(const std::vector<std::wstring>& names,
                      const std::vector<std::wstring>& times) {
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                        200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const auto makeBox = [parent](int top) {
        return CreateWindowExW(0, WC_COMBOBOXW, L"",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                               8, top, 260, 200, parent, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    };
    const HWND timeBox = makeBox(8);
    const HWND nameBox = makeBox(40);
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    settle();
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SendMessageW(timeBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(times[i].c_str()));
        SendMessageW(nameBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
    }
    dropDown(nameBox);
    const double elapsed = millisecondsSince(start);
    closeDropDown(nameBox);
    DestroyWindow(parent);
    settle();
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring listPathWide = std::wstring(folder) + L"velquist-bench.spl";
    std::string listPath(listPathWide.begin(), listPathWide.end()); // the temp path is ASCII
    for (const int entries : kSizes) {
        const std::string text = listText(entries);
        std::ofstream(listPathWide.c_str(), std::ios::binary | std::ios::trunc) << text;

        std::vector<std::wstring> names;
        std::vector<std::wstring> times;
        for (int i = 1; i <= entries; ++i) {
            const std::string name = trackName(i);
            names.emplace_back(name.begin(), name.end());
            times.emplace_back(L"120");
        }

        std::printf("%d entries in both boxes (%zu bytes), %d runs, fresh windows each\n", entries,
                    text.size(), runs);
        std::vector<double> opens;
        std::vector<double> fills;
        for (int run = 0; run < runs; ++run) {
            opens.push_back(openThroughWindow(listPath, entries));
            fills.push_back(fillItemByItem(names, times));
            std::printf("run %d: whole open %.1f ms, CB_ADDSTRING per item %.1f ms, ratio %.3f\n",
                        run + 1, opens.back(), fills.back(), opens.back() / fills.back());
        }
        std::printf("%d entries, first run: whole open %.1f ms, per-item fill %.1f ms, ratio %.3f"
                    "  (goal <= 0.200)\n",
                    entries, opens.front(), fills.front(), opens.front() / fills.front());
        std::printf("%d entries, median:    whole open %.1f ms, per-item fill %.1f ms, ratio %.3f"
                    "  (goal <= 0.200)\n",
                    entries, median(opens), median(fills), median(opens) / median(fills));
    }
    DeleteFileW(listPathWide.c_str());
    return 0;
}
