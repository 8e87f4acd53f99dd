#include "playlist/open_paths.h"

#include "core/ascii.h"

#include "playlist/open_command.h"
#include "playlist/spc_files_open.h"

#include <new>
#include <string_view>

namespace velquist {
namespace {

// A name ending in ".spl" in any case: a list, not looked at as a folder.
bool namesList(std::string_view path) {
    return endsWithIgnoringAsciiCase(path, ".spl");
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
