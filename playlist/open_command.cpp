#include "playlist/open_command.h"

#include "core/paths.h"
#include "core/utf8.h"
#include "playlist/list_file_text.h"
#include "playlist/scanner.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velquist {
namespace {

constexpr std::string_view kNamePrefix = "xxxxx";

// Every list is scanned from its own start; only the lists themselves keep growing.
void resetScanPosition(WorkingState& state) {
    state.loadLength = 0;
    state.txtTotal = 1;
    state.txtCount = 1;
    state.txtTimeCount = 5;
}

// The file's line number (from 1) of the character at `position` (1-based) in txtSpc.
std::size_t lineOfPosition(const ListText& text, std::size_t position) {
    return text.visit([position](auto characters) {
        const auto before = characters.substr(0, position - 1);
        return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    });
}

} // namespace

void cmdOpen_Click(WorkingState& state, Platform& platform) {
    const std::optional<std::string> chosen =
        platform.chooseFileToOpen("Open Spc List", "Spc List (*.spl)", "*.spl");
    if (!chosen || chosen->empty()) {
        return;
    }
    const PathStyle style = platform.pathStyle();
    const std::string name = fileNameOf(style, *chosen);

    // Entry names are relative to the list's folder, which becomes the current directory.
    const std::string previousDirectory = platform.currentDirectory();
    platform.setCurrentDirectory(folderOf(style, *chosen));

    const FileContents contents = platform.readFile(*chosen);
    ListFileText list = contents.ok ? listFileText(contents.bytes, kNamePrefix)
                                    : ListFileText{false, {}, contents.reason};
    if (!list.ok) {
        platform.setCurrentDirectory(previousDirectory);
        platform.showMessage("Cannot read the list file " + name + ": " + list.reason + ".",
                             MessageStyle::Warning);
        return;
    }

    state.txtSpc = std::move(list.text);
    // Every entry ends at a comma, so the commas bound how many items the lists will gain.
    const std::size_t commas = state.txtSpc.occurrencesOf(',');
    const std::size_t entries = std::min(commas, EntryList::kCapacity);
    state.cmbSpc.reserveMore(entries, entries == 0 ? 0 : state.txtSpc.size());
    state.cmbTime.reserveMore(entries, 3 * entries);
    resetScanPosition(state);
    const ScanResult scan = Command1_Click(state);

    if (scan.failed) {
        platform.showMessage("The list file " + name + " has a malformed line " +
                                 std::to_string(lineOfPosition(state.txtSpc, scan.failingComma)) +
                                 "; the entries before it were added.",
                             MessageStyle::Warning);
    }
    if (scan.listFull) {
        platform.showMessage("The list is full: entries after the first 32,767 were not added.",
                             MessageStyle::Warning);
    }
}

} // namespace velquist
