#include "playlist/open_command.h"

#include "core/paths.h"
#include "core/utf8.h"
#include "playlist/entry_pairing.h"
#include "playlist/list_file_text.h"
#include "playlist/scannable_list_text.h"
#include "playlist/scanner.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velquist {
namespace {

constexpr std::string_view kNamePrefix = "xxxxx";

// What the Open command changes in the state, kept so that an Open that runs out of memory
// part way can put it all back. Taking it needs no memory.
class StateBeforeOpen {
public:
    explicit StateBeforeOpen(const WorkingState& state)
        : names_(state.cmbSpc.count()), times_(state.cmbTime.count()),
          loadLength_(state.loadLength), txtTotal_(state.txtTotal), txtCount_(state.txtCount),
          txtTimeCount_(state.txtTimeCount) {}

    // Puts the new list text in place, keeping the old one for restore().
    void replaceText(WorkingState& state, ListText text) noexcept {
        text_ = std::exchange(state.txtSpc, std::move(text));
        textReplaced_ = true;
    }

    // The Open went through: the old text is given back at once.
    void keepChanges() noexcept {
        text_ = ListText();
        textReplaced_ = false;
    }

    void restore(WorkingState& state) noexcept {
        state.cmbSpc.dropItemsFrom(names_);
        state.cmbTime.dropItemsFrom(times_);
        state.entryFolders.dropRunsFrom(names_);
        state.loadLength = loadLength_;
        state.txtTotal = txtTotal_;
        state.txtCount = txtCount_;
        state.txtTimeCount = txtTimeCount_;
        if (textReplaced_) {
            state.txtSpc = std::move(text_);
            textReplaced_ = false;
        }
    }

private:
    std::size_t names_;
    std::size_t times_;
    std::size_t loadLength_;
    std::int64_t txtTotal_;
    std::int64_t txtCount_;
    std::int64_t txtTimeCount_;
    ListText text_;
    bool textReplaced_ = false;
};

std::string cannotRead(const std::string& name, const std::string& reason) {
    return "Cannot read the list file " + name + ": " + reason + ".";
}

// The list file's text with "xxxxx" in front, or why there is none. The file's bytes are
// given back as soon as they are decoded.
ListFileText readListText(const Platform& platform, const std::string& path) {
    FileContents contents = platform.files.readFile(path);
    if (contents.tooLarge) {
        constexpr std::size_t kMiB = std::size_t{1024} * 1024;
        return {false,
                {},
                "it is over the size limit of " + std::to_string(kLargestReadableFile / kMiB) +
                    " MiB"};
    }
    if (!contents.ok) {
        return {false, {}, std::move(contents.reason)};
    }
    return listFileText(contents.bytes, kNamePrefix);
}

// Scans the new list text (already in txtSpc, from `lines`) into the lists; returns the
// warnings to show.
std::vector<std::string> scanList(WorkingState& state, const std::string& name,
                                  const ScannableListText& lines) {
    // Every entry ends at a comma, so the commas bound how many items the lists will gain,
    // and a full list gains none.
    const std::size_t room =
        EntryList::kCapacity - std::min(state.cmbSpc.count(), EntryList::kCapacity);
    const std::size_t entries = room == 0 ? 0 : std::min(state.txtSpc.occurrencesOf(','), room);
    state.cmbSpc.reserveMore(entries, entries == 0 ? 0 : state.txtSpc.size());
    state.cmbTime.reserveMore(entries, 3 * entries);
    // Every list is scanned from its own start; only the lists themselves keep growing.
    restartScan(state);
    const ListCounts before{state.cmbSpc.count(), state.cmbTime.count()};
    const ScanResult scan = Command1_Click(state);
    const std::optional<std::size_t> malformedLine = pairScannedEntries(state, before, scan);

    std::vector<std::string> warnings;
    if (malformedLine) {
        warnings.push_back("The list file " + name + " has a malformed line " +
                           std::to_string(lines.givenLine(*malformedLine)) +
                           "; the entries before it were added.");
    }
    if (scan.listFull) {
        warnings.emplace_back("The list is full: entries after the first 32,767 were not added.");
    }
    // A file with nothing a list holds (prose, or nothing at all) is told of, unless a
    // warning above already speaks for it.
    if (warnings.empty() && state.cmbSpc.count() == before.names) {
        warnings.push_back("The list file " + name + " holds no entries.");
    }
    return warnings;
}

// Opens a list whose text `read` gives, named `name` in messages, its entries relative to
// `folder`, which becomes the current directory. Running out of memory anywhere ends it with
// a message and the state, the lists and the current directory as they were.
template <typename ReadText>
void openList(WorkingState& state, const Platform& platform, const std::string& folder,
              const std::string& name, ReadText read) {
    StateBeforeOpen before(state);
    std::optional<std::string> previousDirectory;
    std::vector<std::string> warnings;
    try {
        previousDirectory = platform.files.currentDirectory();
        platform.files.setCurrentDirectory(folder);

        ListFileText list = read();
        if (!list.ok) {
            platform.files.setCurrentDirectory(*previousDirectory);
            platform.window.showMessage(cannotRead(name, list.reason), MessageStyle::Warning);
            return;
        }
        // Hand-written lines are put in the form the scanner reads first.
        ScannableListText lines = scannableListText(std::move(list.text), kNamePrefix.size());
        before.replaceText(state, std::move(lines.text));
        const std::size_t firstEntry = state.cmbSpc.count();
        warnings = scanList(state, name, lines);
        // Its entries are found in its folder, whatever is opened after it.
        if (state.cmbSpc.count() > firstEntry) {
            state.entryFolders.startRun(firstEntry, folder);
        }
        before.keepChanges();
    } catch (const std::bad_alloc&) {
        before.restore(state);
        if (previousDirectory) {
            platform.files.setCurrentDirectory(*previousDirectory);
        }
        platform.window.showMessage(cannotRead(name, "there is not enough memory to read it"),
                                    MessageStyle::Warning);
        return;
    }
    for (const std::string& warning : warnings) {
        platform.window.showMessage(warning, MessageStyle::Warning);
    }
}

} // namespace

void openSpcList(WorkingState& state, const Platform& platform, const std::string& path) {
    const PathStyle style = platform.files.pathStyle();
    std::string name;
    std::string folder;
    try {
        name = fileNameOf(style, path);
        folder = folderOf(style, path);
    } catch (const std::bad_alloc&) {
        return; // nothing read yet, and nothing changed
    }
    // Entry names are relative to the list's folder, which becomes the current directory.
    openList(state, platform, folder, name, [&] { return readListText(platform, path); });
}

void openListText(WorkingState& state, const Platform& platform, const std::string& folder,
                  const std::string& name, std::string_view text) {
    openList(state, platform, folder, name, [&] { return listFileText(text, kNamePrefix); });
}

} // namespace velquist
