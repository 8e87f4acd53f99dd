#include "playlist/open_paths.h"

#include "playlist/list_name.h"
#include "playlist/open_command.h"
#include "playlist/spc_files_open.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace velquist {
namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name ending in ".spl" in any case: a list, not looked at as a folder.
bool namesList(std::string_view path) {
    constexpr std::string_view kExtension = ".spl";
    return path.size() >= kExtension.size() &&
           std::equal(kExtension.begin(), kExtension.end(), path.end() - kExtension.size(),
                      [](char want, char c) { return lowerAscii(c) == want; });
}

} // namespace

void cmdOpen_Click(WorkingState& state, const Platform& platform) {
    std::vector<std::string> chosen;
    try {
        chosen = platform.window.chooseFilesToOpen(
            "Open Spc List", {{"Spc List (*.spl)", "*.spl"}, {"SPC files (*.spc)", "*.spc"}});
    } catch (const std::bad_alloc&) {
        return; // no list chosen yet: nothing to name, and nothing changed
    }
    std::erase(chosen, std::string());
    openPaths(state, platform, chosen);
}

void openPaths(WorkingState& state, const Platform& platform,
               const std::vector<std::string>& paths) {
    std::vector<std::string> spc;
    const auto openSpc = [&] {
        if (!spc.empty()) {
            openSpcFiles(state, platform, spc);
            spc.clear();
        }
    };
    for (const std::string& path : paths) {
        if (hasSpcExtension(path) || (!namesList(path) && platform.files.listFiles(path).ok)) {
            spc.push_back(path);
        } else {
            openSpc();
            openSpcList(state, platform, path);
        }
    }
    openSpc();
}

} // namespace velquist
