// The peak memory of opening the largest list file that is still read: exactly
// kLargestReadableFile bytes in 32,767 entries, through the window with the real backend.
// Two lists: one of plain ASCII, held a byte a character, and one with a single "€", which
// makes the whole text four bytes a character.
//
//   open_memory_bench    (run it under an X server: tests/support/with-x.sh -- open_memory_bench)
//
// Each list is opened in a child process of its own, so that each peak (the maximum resident
// set size) is that list's alone.

#include "core/entry_list.h"
#include "platform/system.h"
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

using namespace velquist;

namespace {

constexpr std::size_t kEntries = EntryList::kCapacity;
constexpr std::size_t kMiB = std::size_t{1024} * 1024;

// Writes a list of exactly kLargestReadableFile bytes, one line at a time: 32,767 lines of
// the same length, the first one longer by what is left over.
bool writeLargestList(const std::string& path, bool withEuro) {
    std::ofstream out(path, std::ios::binary);
    const std::string end = ",120\r\n";
    const std::size_t line = kLargestReadableFile / kEntries;
    const std::size_t first = line + kLargestReadableFile % kEntries;
    for (std::size_t i = 0; i < kEntries; ++i) {
        std::string name = "track" + std::to_string(i) + (withEuro && i == 0 ? "\xE2\x82\xAC" : "");
        name.resize((i == 0 ? first : line) - end.size() - 4, 'x');
        out << name << ".spc" << end;
    }
    return static_cast<bool>(out);
}

double maxResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024 / static_cast<double>(kMiB);
}

// Opens the list through a fresh window and prints the peak before and after.
int openAndMeasure(int argc, char* argv[], const std::string& path, const char* what) {
    QApplication app(argc, argv);
    const std::unique_ptr<System> system = makeNativeSystem();
    MainWindow window(*system);
    window.platform().replaceFileChooser(
        [&path](const std::string&, const std::vector<FileFilter>&) {
            return std::vector<std::string>{path};
        });
    window.show();
    QApplication::processEvents();
    const double before = maxResidentMiB();

    window.findChild<QPushButton*>(QStringLiteral("cmdOpen"))->click();
    QApplication::processEvents();
    const int names = window.findChild<QComboBox*>(QStringLiteral("cmbSpc"))->count();
    if (names != static_cast<int>(kEntries)) {
        std::fprintf(stderr, "the list did not load: %d names\n", names);
        return 1;
    }
    std::printf("%-44s peak %6.1f MiB (%5.1f MiB before the Open)\n", what, maxResidentMiB(),
                before);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/largest.spl";
    std::printf("list files of %zu bytes (%zu MiB), %zu entries, opened through the window\n",
                kLargestReadableFile, kLargestReadableFile / kMiB, kEntries);
    int status = 0;
    for (const bool withEuro : {false, true}) {
        if (!writeLargestList(path, withEuro)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const int result = openAndMeasure(argc, argv, path,
                                              withEuro ? "one euro sign (four bytes a character)"
                                                       : "plain ASCII (a byte a character)");
            std::fflush(stdout);
            _exit(result);
        }
        int childStatus = 0;
        if (child < 0 || waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
            WEXITSTATUS(childStatus) != 0) {
            status = 1;
        }
    }
    return status;
}
