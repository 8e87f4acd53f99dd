// Every list velquist-mklist writes, opened by Velquist, gives exactly the names and times it
// wrote: random folders of SPC files with random names (non-ASCII ones too) and random
// tagged lengths, run through the program and then through the list reading and the scanner.

#include "core/working_state.h"
#include "playlist/list_file_text.h"
#include "playlist/scanner.h"
#include "tests/mklist/mklist_run.h"
#include "tests/mklist/spc_file.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace velquist::test {
namespace {

// Pieces of names: letters, digits, blanks, punctuation that may stand in a list, and
// characters of two, three and four bytes in UTF-8.
constexpr std::array<const char*, 22> kPieces = {"a", "B", "z",    "Q", "0", "1", "7", "42",
                                                 " ", "-", "_",    "(", ")", "'", ".", "&",
                                                 "é", "Ω", "日本", "🎵", "ß", "Ж"};
constexpr std::array<const char*, 3> kExtensions = {".spc", ".SPC", ".Spc"};

struct Tagged {
    std::string bytes;
    std::string time; // the time the list must give
};

Tagged randomFile(std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
        return {spcFile({false, {}, std::nullopt}), "150"};
    case 1:
        return {spcFile({true, {}, 1000 + std::uniform_int_distribution<int>(0, 5000)(random)}),
                "999"};
    default: {
        const int seconds = std::uniform_int_distribution<int>(1, 999)(random);
        std::string time = std::to_string(seconds);
        time.insert(0, 3 - time.size(), '0');
        return {spcFileOfSeconds(seconds), time};
    }
    }
}

std::string randomName(std::mt19937& random) {
    std::string name;
    const int pieces = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < pieces; ++i) {
        name += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(random)];
    }
    return name + kExtensions[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
}

TEST(MklistRoundTrip, VelquistReadsExactlyTheNamesAndTimesWritten) {
    std::mt19937 random(12);
    for (int folderNumber = 0; folderNumber < 25; ++folderNumber) {
        SCOPED_TRACE("folder " + std::to_string(folderNumber));
        TempFolder folder;
        std::map<std::string, std::string> times; // name -> time
        const int files = std::uniform_int_distribution<int>(1, 10)(random);
        while (static_cast<int>(times.size()) < files) {
            const std::string name = randomName(random);
            if (times.count(name) != 0) {
                continue;
            }
            Tagged file = randomFile(random);
            folder.writeFile(name, file.bytes);
            times[name] = file.time;
        }

        const Outcome result = mklist({argument(folder.path())});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Only lengths past 999 seconds are reported; no file is left out.
        EXPECT_EQ(result.err.find("left out"), std::string::npos) << result.err;

        // As the Open command reads a list file, then the scanner.
        ListFileText text = listFileText(result.out, "xxxxx");
        ASSERT_TRUE(text.ok) << text.reason;
        WorkingState state;
        state.txtSpc = std::move(text.text);
        const ScanResult scan = Command1_Click(state);
        ASSERT_FALSE(scan.failed);

        const std::vector<std::string> names = state.cmbSpc.items();
        const std::vector<std::string> scannedTimes = state.cmbTime.items();
        ASSERT_EQ(names.size(), times.size());
        ASSERT_EQ(scannedTimes.size(), times.size());
        std::map<std::string, std::string> read;
        for (std::size_t i = 0; i < names.size(); ++i) {
            read[names[i]] = scannedTimes[i];
        }
        EXPECT_EQ(read, times);
    }
}

} // namespace
} // namespace velquist::test
