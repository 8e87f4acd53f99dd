#include "playback/entry_start.h"

#include "core/ascii.h"
#include "core/paths.h"
#include "playback/end_fade.h"
#include "playback/play_command.h"

namespace velquist {
EntryFile lookUpEntryFile(const WorkingState& state, const Platform& platform, std::int64_t index) {
    const std::string_view name = state.cmbSpc.item(index);
    const std::string* listFolder = state.entryFolders.folderOf(index);
    // An entry no list gave (Play before any list) is sought in the current directory. One that
    // cannot be read (removed or unmounted) has no files: joined to an empty folder, the name
    // would be looked up from the root instead.
    const std::string folder =
        listFolder != nullptr ? *listFolder : platform.files.currentDirectory();
    EntryFile file;
    if (!folder.empty()) {
        file.path = joinEntryPath(platform.files.pathStyle(), folder, name);
    }
    if (file.path.empty() || !platform.files.isOrdinaryFile(file.path)) {
        file.problem = "the file does not exist";
        file.missing = true;
    } else if (!hasSpcExtension(name)) {
        // Only SPC files are opened: a list must never be able to start a program or open
        // another kind of file through the desktop.
        file.problem = "it is not an SPC file";
    }
    return file;
}

std::optional<std::string> launchEntry(WorkingState& state, const Platform& platform,
                                       const std::string& path) {
    const LaunchResult launch =
        platform.players.openWithSpcPlayer(path, platform.files.programFolder());
    if (!launch.started) {
        return launch.reason;
    }
    followPlayer(state, platform, launch.player);
    state.startedFile = path;
    takeEntryFade(state, platform, path);
    state.clock.start();
    state.stopReason = StopReason::None;
    state.stopDetail.clear();
    platform.window.setClockRunning(true);
    state.txtSpcTimer = 0;
    return std::nullopt;
}

} // namespace velquist
