// The Open command when memory runs out: under a range of address-space limits, opening a
// large list either opens it whole or ends in the message with nothing changed. Run in a
// child process, so the limits stay there. Built without the sanitizers only: AddressSanitizer
// reserves terabytes of address space, so no limit can be set under it.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace velquist {
namespace {

constexpr std::size_t kMiB = std::size_t{1024} * 1024;
constexpr int kEntries = 16000;
const std::string kExpectedMessage =
    "Cannot read the list file huge.spl: there is not enough memory to read it.";

// About 4 MiB of 16,000 entries, one of them with a "€", so that the text needs four bytes
// a character: decoding it takes four times the file's size.
std::string hugeList() {
    std::string text;
    for (int i = 0; i < kEntries; ++i) {
        std::string name = "track" + std::to_string(i) + (i == 0 ? "\xE2\x82\xAC" : "");
        name.resize(250, 'x');
        text += name + ".spc,120\r\n";
    }
    return text;
}

// The address space the process takes now.
std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void limitAddressSpace(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_AS, &limit);
}

struct Outcomes {
    int opened = 0;
    int refused = 0;
    int wrong = 0;
};

// Opens a small list, then the huge one with `margin` bytes of address space to spare.
void openUnderLimit(const std::string& huge, std::size_t margin, Outcomes& outcomes) {
    RecordingPlatform platform;
    MainForm form{platform};
    form.Form_Load();
    platform.fileContents["/a/first.spl"] = {true, "a.spc,120\r\nb.spc,130\r\n", {}};
    platform.dialogAnswers.push_back("/a/first.spl");
    form.cmdOpen_Click();
    platform.fileContents["/b/huge.spl"] = {true, huge, {}};
    platform.dialogAnswers.push_back("/b/huge.spl");
    const WorkingState before = form.state();

    limitAddressSpace(addressSpaceInUse() + margin);
    form.cmdOpen_Click();
    limitAddressSpace(RLIM_INFINITY);

    const WorkingState& after = form.state();
    const bool opened = platform.messages.empty() && after.cmbSpc.count() == 2 + kEntries &&
                        after.cmbTime.count() == 2 + kEntries && platform.cwd == "/b";
    const bool unchanged = after.txtSpc == before.txtSpc && after.loadLength == before.loadLength &&
                           after.txtTotal == before.txtTotal && after.txtCount == before.txtCount &&
                           after.txtTimeCount == before.txtTimeCount &&
                           after.cmbSpc.items() == before.cmbSpc.items() &&
                           after.cmbTime.items() == before.cmbTime.items() && platform.cwd == "/a";
    const bool refused =
        unchanged && platform.messages.size() == 1 && platform.messages[0].text == kExpectedMessage;
    if (opened) {
        ++outcomes.opened;
    } else if (refused) {
        ++outcomes.refused;
    } else {
        ++outcomes.wrong;
        std::fprintf(
            stderr, "with %zu MiB to spare: %zu messages, %zu names, current directory %s\n",
            margin / kMiB, platform.messages.size(), after.cmbSpc.count(), platform.cwd.c_str());
    }
}

// Every MiB of room from 1 MiB to 32 MiB: the failures fall in reading, in decoding and in
// making room for the entries, and the last few limits leave room enough.
int sweepLimits() {
    const std::string huge = hugeList();
    Outcomes outcomes;
    for (std::size_t margin = kMiB; margin <= 32 * kMiB; margin += kMiB) {
        openUnderLimit(huge, margin, outcomes);
    }
    std::fprintf(stderr, "opened %d, refused %d, wrong %d\n", outcomes.opened, outcomes.refused,
                 outcomes.wrong);
    return outcomes.wrong == 0 && outcomes.opened > 0 && outcomes.refused > 0 ? 0 : 1;
}

TEST(OpenCommandOutOfMemory, UnderAnyAddressSpaceLimitOpensWholeOrChangesNothing) {
    EXPECT_EXIT(std::exit(sweepLimits()), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace velquist
