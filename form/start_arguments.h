#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace velquist {

// What the program's command line asks for: the lists to open, in order, and whether entries
// fade out at their end. "--no-fade" turns the fades off; "--" ends the options, so that a
// list named "--no-fade" can still be opened after it; every other argument names a list.
// `Text` is the system's own argument text (UTF-8 or UTF-16 strings).
template <typename Text> struct StartArguments {
    bool endFades = true;
    std::vector<Text> lists;
};

template <typename Text>
StartArguments<Text> readStartArguments(const std::vector<Text>& arguments) {
    const auto is = [](const Text& argument, std::string_view option) {
        return std::equal(argument.begin(), argument.end(), option.begin(), option.end(),
                          [](auto a, char b) { return a == static_cast<decltype(a)>(b); });
    };
    StartArguments<Text> result;
    bool options = true;
    for (const Text& argument : arguments) {
        if (options && is(argument, "--")) {
            options = false;
        } else if (options && is(argument, "--no-fade")) {
            result.endFades = false;
        } else {
            result.lists.push_back(argument);
        }
    }
    return result;
}

} // namespace velquist
