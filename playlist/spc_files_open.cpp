/*
 * Turns a run of SPC files and folders into list text and opens it as a list. openSpcFiles expands
 * each path with filesOf (a folder gives its SPC files in natural order, each prefixed with the
 * folder path), reads each file's tag through entryOf, then has commonFolders drop entries on
 * another root and find the folders all remaining entries share. Each entry's parts below those
 * folders become one list line, and openListText opens the text with the shared folder. Every path
 * or file dropped along the way is gathered in one LeftOut vector and reported once, as a warning,
 * by leftOutMessage.
 */
#include "playlist/spc_files_open.h"

#include "core/ascii.h"
#include "core/natural_order.h"
#include "core/paths.h"
#include "core/spc_tag.h"
#include "playlist/list_line.h"
#include "playlist/list_name.h"
#include "playlist/open_command.h"

#include <cstddef>
#include <optional>

namespace velquist {
namespace {

// The most lines the message names before it only counts the rest.
constexpr std::size_t kLinesNamed = 20;

// A path that was not opened, with the reason the warning shows beside it.
struct LeftOut {
    std::string path;
    std::string reason;
};

// One SPC file to open: its path split, and its time.
struct SpcEntry {
    // Split into root and parts for the common-folder walk and for naming; fullPath is kept whole
    // for the warning.
    SplitPath path;
    std::string fullPath;
    int seconds = kUntaggedEntrySeconds;
};

// The SPC files a path gives: itself, or the SPC files of the folder it names, in natural
// order; or why nothing.
std::vector<std::string> filesOf(const Platform& platform, const std::string& path,
                                 std::vector<LeftOut>& leftOut) {
    // An ordinary file is passed on without a check here; entryOf tests its extension and its tag.
    if (platform.files.isOrdinaryFile(path)) {
        return {path};
    }
    FolderFiles folder = platform.files.listFiles(path);
    if (!folder.ok) {
        leftOut.push_back({path, folder.reason});
        return {};
    }
    std::vector<std::string> names;
    for (std::string& name : folder.names) {
        if (hasSpcExtension(name)) {
            names.push_back(std::move(name));
        }
    }
    if (names.empty()) {
        leftOut.push_back({path, "no SPC files in it"});
        return {};
    }
    sortNaturally(names);
    const PathStyle style = platform.files.pathStyle();
    std::string prefix = path;
    // A separator is added only when the folder path does not already end in one: "/music" and
    // "/music/" both give "/music/a.spc".
    if (prefix.empty() || !isSeparator(style, prefix.back())) {
        prefix += separatorOf(style);
    }
    for (std::string& name : names) {
        name.insert(0, prefix);
    }
    return names;
}

// The file's entry, with the time its tag gives; nothing, with the reason, when it is no SPC
// file that can be read.
std::optional<SpcEntry> entryOf(const Platform& platform, const std::string& path,
                                std::vector<LeftOut>& leftOut) {
    const PathStyle style = platform.files.pathStyle();
    // Starts at kUntaggedEntrySeconds, so an entry keeps that time unless its tag gives one.
    SpcEntry entry{splitPath(style, path), path, kUntaggedEntrySeconds};
    // The last part is the file name; a path with no parts is refused the same way as a wrong
    // extension, which also guarantees commonFolders a non-empty parts list.
    if (entry.path.parts.empty() || !hasSpcExtension(entry.path.parts.back())) {
        leftOut.push_back({path, "not an SPC file"});
        return std::nullopt;
    }
    const FileContents start = platform.files.readFileStart(path, kSpcTagBytes);
    if (!start.ok) {
        leftOut.push_back({path, start.reason});
        return std::nullopt;
    }
    const std::optional<SpcTag> tag = readSpcTag(start.bytes);
    if (!tag) {
        leftOut.push_back({path, "not an SPC file"});
        return std::nullopt;
    }
    // A tag that yields no time still makes an entry, with the untagged default.
    entry.seconds = spcEntrySeconds(*tag).value_or(kUntaggedEntrySeconds);
    return entry;
}

// How many of the first entry's folders every entry lies in. Entries under another root
// (another drive) are moved to `leftOut`.
std::size_t commonFolders(PathStyle style, std::vector<SpcEntry>& entries,
                          std::vector<LeftOut>& leftOut) {
    // Copies rather than references: the first entry is itself moved into `kept` in the loop, so a
    // reference would read a moved-from entry.
    const SplitPath first = entries.front().path;
    const std::string firstPath = entries.front().fullPath;
    // Starts at all the first entry's folders, that is its parts without the file name.
    std::size_t common = first.parts.size() - 1;
    std::vector<SpcEntry> kept;
    for (SpcEntry& entry : entries) {
        if (!sameName(style, entry.path.root, first.root)) {
            leftOut.push_back({entry.fullPath, "not on the same drive as " + firstPath});
            continue;
        }
        std::size_t shared = 0;
        // The `shared + 1` bound keeps every entry's file name out of the common part. With
        // /a/b/x.spc first (common 2) and /a/y.spc next, shared stops at 1, so the folder is /a
        // and the names are b/x.spc and y.spc.
        while (shared < common && shared + 1 < entry.path.parts.size() &&
               sameName(style, entry.path.parts[shared], first.parts[shared])) {
            ++shared;
        }
        // Common only shrinks, so after the loop it holds for every kept entry; the first entry
        // shares its own root and is always kept.
        common = shared;
        kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
    return common;
}

std::string leftOutMessage(PathStyle style, const std::vector<LeftOut>& leftOut) {
    std::string message = "Not opened:";
    // At most kLinesNamed lines are named: 23 left out shows 20, then "and 3 more."
    for (std::size_t i = 0; i < leftOut.size() && i < kLinesNamed; ++i) {
        // A "\" is a separator on Windows, and shown as it is.
        message += '\n';
        message += printableName(leftOut[i].path, style == PathStyle::Posix);
        message += ": ";
        message += leftOut[i].reason;
    }
    if (leftOut.size() > kLinesNamed) {
        message += "\nand ";
        message += std::to_string(leftOut.size() - kLinesNamed);
        message += " more.";
    }
    return message;
}

} // namespace

void openSpcFiles(WorkingState& state, const Platform& platform,
                  const std::vector<std::string>& paths) {
    const PathStyle style = platform.files.pathStyle();
    std::vector<LeftOut> leftOut;
    std::vector<SpcEntry> entries;
    for (const std::string& path : paths) {
        for (const std::string& file : filesOf(platform, path, leftOut)) {
            if (std::optional<SpcEntry> entry = entryOf(platform, file, leftOut)) {
                entries.push_back(std::move(*entry));
            }
        }
    }

    if (!entries.empty()) {
        // Entries is non-empty here, as commonFolders needs for front(); the first entry survives
        // it, so `first` is still that entry.
        const std::size_t common = commonFolders(style, entries, leftOut);
        const SplitPath& first = entries.front().path;
        std::string text;
        for (const SpcEntry& entry : entries) {
            std::string name;
            std::optional<std::string> why;
            // Joins the parts below the common folders with separators, stopping at the first part
            // whyNotListName rejects; that entry is then left out with the reason.
            for (std::size_t i = common; i < entry.path.parts.size() && !why; ++i) {
                why = whyNotListName(entry.path.parts[i]);
                if (i > common) {
                    name += separatorOf(style);
                }
                name += entry.path.parts[i];
            }
            if (why) {
                leftOut.push_back({entry.fullPath, *why});
                continue;
            }
            text += listLine(name, entry.seconds);
        }
        // When every entry was left out, nothing is opened and only the warning is shown.
        if (!text.empty()) {
            // The shared folder is rebuilt from the first entry's root and its first `common`
            // parts.
            const std::string folder = joinParts(style, first.root, first.parts, common);
            openListText(state, platform, folder, folder, text);
        }
    }
    // The warning is shown even when other entries were opened.
    if (!leftOut.empty()) {
        platform.window.showMessage(leftOutMessage(style, leftOut), MessageStyle::Warning);
    }
}

} // namespace velquist
