#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace velquist {

// What the program's command line asks for.
enum class StartAction {
    Run,     // open the window (or hand the arguments to the copy that runs)
    Help,    // print the help and end
    Version, // print the version and end
    Refuse,  // an option the program does not know: say so and end, opening nothing
};

// The command line read: what to do, the lists to open, in order, and whether entries fade
// out at their end. `Text` is the system's own argument text (UTF-8 or UTF-16 strings).
template <typename Text> struct StartArguments {
    StartAction action = StartAction::Run;
    bool endFades = true;
    std::vector<Text> lists;
    Text refused{}; // the option refused, when refused
};

// "--no-fade" turns the fades off; "--help" (or "-h") and "--version" (or "-v") ask for the
// help or the version; "--" ends the options, so that a list named like an option can still be
// opened after it. Any other argument that begins with "-" (but "-" alone) is an option the
// program does not know, and is refused: never opened as a list, nor handed to a running copy.
// The first of help, version or a refusal decides; every other argument names a list.
template <typename Text>
StartArguments<Text> readStartArguments(const std::vector<Text>& arguments) {
    const auto is = [](const Text& argument, std::string_view option) {
        return std::equal(argument.begin(), argument.end(), option.begin(), option.end(),
                          [](auto a, char b) { return a == static_cast<decltype(a)>(b); });
    };
    StartArguments<Text> result;
    bool options = true;
    for (const Text& argument : arguments) {
        const bool option = options && argument.size() > 1 && argument[0] == '-';
        if (!option) {
            result.lists.push_back(argument);
        } else if (is(argument, "--")) {
            options = false;
        } else if (is(argument, "--no-fade")) {
            result.endFades = false;
        } else if (is(argument, "--help") || is(argument, "-h")) {
            result.action = StartAction::Help;
            return result;
        } else if (is(argument, "--version") || is(argument, "-v")) {
            result.action = StartAction::Version;
            return result;
        } else {
            result.action = StartAction::Refuse;
            result.refused = argument;
            return result;
        }
    }
    return result;
}

// What --help prints, on both systems.
inline constexpr const char* kCommandLineHelp =
    "Usage: velquist [OPTION]... [LIST|FOLDER|SPC FILE]...\n"
    "Plays lists of SPC files (.spl) through your SPC player, one entry after another.\n"
    "The arguments are opened in order: each LIST (.spl) as \"Open Spc List\" opens it;\n"
    "each FOLDER gives its SPC files (not those in subfolders) in natural order, and\n"
    "each SPC FILE (.spc) is one entry; these play as long as their tags say. When\n"
    "Velquist already runs, the arguments are handed to it.\n"
    "\n"
    "Options:\n"
    "  --no-fade      play every entry to its end at full volume, without the end fade\n"
    "  -h, --help     show this help and end\n"
    "  -v, --version  show the version and end\n"
    "  --             end of the options: every argument after it names a list, a\n"
    "                 folder or an SPC file\n"
    "\n"
    "Exit status: 0 when the program ran (or handed its arguments over), 2 for a wrong\n"
    "command line.\n";

} // namespace velquist
