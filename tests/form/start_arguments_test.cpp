// The command line read into what to do, lists and options: "--no-fade" anywhere among the
// options turns the end fades off, --help and --version are asked for, an unknown option is
// refused, "--" ends the options, and every other argument is a list, in order.

#include "form/start_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    bool endFades;
    std::vector<std::string> lists;
    StartAction action = StartAction::Run;
    std::string refused = "";
};

class ReadStartArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadStartArguments, TakesTheOptionsAndKeepsTheListsInOrder) {
    const ArgumentsCase& row = GetParam();
    const StartArguments<std::string> read = readStartArguments(row.arguments);
    EXPECT_EQ(read.action, row.action);
    EXPECT_EQ(read.refused, row.refused);
    EXPECT_EQ(read.endFades, row.endFades);
    EXPECT_EQ(read.lists, row.lists);
}

// A wide-text twin of each row: the Windows program reads its arguments as UTF-16.
TEST_P(ReadStartArguments, ReadsWideTextTheSameWay) {
    const ArgumentsCase& row = GetParam();
    const auto widen = [](const std::string& text) {
        return std::wstring(text.begin(), text.end());
    };
    std::vector<std::wstring> arguments;
    for (const std::string& argument : row.arguments) {
        arguments.push_back(widen(argument));
    }
    std::vector<std::wstring> lists;
    for (const std::string& list : row.lists) {
        lists.push_back(widen(list));
    }
    const StartArguments<std::wstring> read = readStartArguments(arguments);
    EXPECT_EQ(read.action, row.action);
    EXPECT_EQ(read.refused, widen(row.refused));
    EXPECT_EQ(read.endFades, row.endFades);
    EXPECT_EQ(read.lists, lists);
}

const ArgumentsCase kCases[] = {
    {"NoArguments", {}, true, {}},
    {"ListsOnly", {"a.spl", "b.spl"}, true, {"a.spl", "b.spl"}},
    {"NoFadeFirst", {"--no-fade", "a.spl", "b.spl"}, false, {"a.spl", "b.spl"}},
    {"NoFadeBetweenLists", {"a.spl", "--no-fade", "b.spl"}, false, {"a.spl", "b.spl"}},
    {"NoFadeLast", {"a.spl", "--no-fade"}, false, {"a.spl"}},
    {"NoFadeAlone", {"--no-fade"}, false, {}},
    {"DoubleDashThenNoFadeIsAList", {"--", "--no-fade"}, true, {"--no-fade"}},
    {"DoubleDashAfterTheOption",
     {"--no-fade", "--", "--no-fade", "--"},
     false,
     {"--no-fade", "--"}},
    {"DoubleDashAloneOpensNothing", {"--"}, true, {}},
    // Only the exact option: anything near it is an option the program does not know, and is
    // refused, never opened as a list.
    {"NearMissIsRefused",
     {"a.spl", "--no-fades", "b.spl"},
     true,
     {"a.spl"},
     StartAction::Refuse,
     "--no-fades"},
    {"OtherCaseIsRefused", {"--No-Fade"}, true, {}, StartAction::Refuse, "--No-Fade"},
    {"SingleDashNearMissIsRefused", {"-no-fade"}, true, {}, StartAction::Refuse, "-no-fade"},
    {"TrailingBlankIsRefused", {"--no-fade "}, true, {}, StartAction::Refuse, "--no-fade "},
    {"UnknownOption", {"--play"}, true, {}, StartAction::Refuse, "--play"},
    // A lone "-" and a name after "--" are lists, whatever they look like.
    {"LoneDashIsAList", {"-"}, true, {"-"}},
    {"OptionLikeNamesAfterDoubleDash",
     {"--", "--help", "-v", "--x"},
     true,
     {"--help", "-v", "--x"}},
    // Help and version: the first of them, or of a refusal, decides.
    {"Help", {"--help"}, true, {}, StartAction::Help},
    {"ShortHelp", {"a.spl", "-h"}, true, {"a.spl"}, StartAction::Help},
    {"Version", {"--version"}, true, {}, StartAction::Version},
    {"ShortVersion", {"-v", "--help"}, true, {}, StartAction::Version},
    {"HelpBeforeAnUnknownOption", {"--help", "--x"}, true, {}, StartAction::Help},
    {"UnknownOptionBeforeHelp", {"--x", "--help"}, true, {}, StartAction::Refuse, "--x"},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadStartArguments, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
