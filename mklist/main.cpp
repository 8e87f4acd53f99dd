// velquist-mklist: writes a list for a folder of SPC files, each with the play length and
// fade its own tag gives.

#include "core/natural_order.h"
#include "core/spc_tag.h"
#include "mklist/list_maker.h"
#include "mklist/spc_folder.h"
#include "mklist/spc_length.h"
#include "playlist/list_name.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace velquist;
using namespace velquist::mklist;

// Exit statuses, as --help states them: 0 when a list was written, 1 when none was (a failed write
// included), 2 for a wrong command line.
constexpr int kListWritten = 0;
constexpr int kNoList = 1;
constexpr int kUsageError = 2;

void tell(const std::string& message) {
    std::fprintf(stderr, "velquist-mklist: %s\n", message.c_str());
}

// Prints the message and a pointer to --help, then gives status 2, so main can return it directly.
int usageError(const QString& message) {
    tell(message.toStdString());
    std::fprintf(stderr, "Try 'velquist-mklist --help' for more information.\n");
    return kUsageError;
}

// The whole number an option was given, when it lies in [lowest, highest].
std::optional<int> secondsOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                                 int fallback, int lowest, int highest) {
    // An option left out gives `fallback` with no range check, so callers pass a fallback already
    // in range.
    if (!parser.isSet(option)) {
        return fallback;
    }
    // Text that is not a whole number fails toInt; for example, --add 2.5 and --add 1000 (out of
    // range) both give nothing, which main reports as a usage error.
    bool isNumber = false;
    const int value = parser.value(option).toInt(&isNumber);
    if (!isNumber || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// Writes the list to standard output.
bool writeToStandardOutput(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Flushes even after a short write, so the bytes that were written reach the output; either
    // failure counts as nothing written.
    if (std::fflush(stdout) != 0 || !written) {
        tell("cannot write the list to standard output");
        return false;
    }
    return true;
}

// Writes the list to a temporary file beside `path` and puts it in the place of `path` only
// once all of it is written, so a failure leaves an existing list as it was.
bool writeToFile(const QString& path, const std::string& text) {
    QSaveFile file(path);
    // Unbuffered, so that a write the system cuts short (a full disk, a file size limit) is
    // seen here: a buffered write would only fail at commit, and not always be noticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        tell("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
        return false;
    }
    // QSaveFile::write takes and returns qint64 and can return -1 on error, which the report below
    // shows as 0 bytes.
    const auto size = static_cast<qint64>(text.size());
    const qint64 written = file.write(text.data(), size);
    if (written != size) {
        // Drops the temporary file, so no partial list can take the place of an existing one.
        file.cancelWriting();
        tell("cannot write " + path.toStdString() + ": only " +
             std::to_string(std::max<qint64>(written, 0)) + " of " + std::to_string(size) +
             " bytes could be written (nothing was changed)");
        return false;
    }
    // Only commit replaces the file at `path`; if it fails, the old file stays as it was.
    if (!file.commit()) {
        tell("cannot write " + path.toStdString() + ": " + file.errorString().toStdString() +
             " (nothing was changed)");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("velquist-mklist");
    QCoreApplication::setApplicationVersion(VELQUIST_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes a Velquist list (.spl) for a folder of SPC files: one line per file,\n"
        "\"name,ttt\", in natural order (\"track 2\" before \"track 10\"), with the play\n"
        "length and fade-out each file's tag gives, in whole seconds rounded up (at\n"
        "most 999).\n"
        "Files that cannot be listed are left out and named on standard error.\n"
        "Exit status: 0 when a list was written, 1 when none could be, 2 for a\n"
        "wrong command line.\n"
        "\n"
        "Example: velquist-mklist -o ~/Music/snes/game/game.spl ~/Music/snes/game");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption output(
        {"o", "output"},
        "Write the list to <file> instead of standard output. An existing file is replaced "
        "only once the whole list is written.",
        "file");
    const QCommandLineOption add("add",
                                 "Add <seconds> (0-999) to every time, on top of the "
                                 "length and fade-out. Default: 0.",
                                 "seconds");
    const QCommandLineOption fallback("default",
                                      "The time of a file whose tag gives no length, in "
                                      "<seconds> (1-999). Default: 150.",
                                      "seconds");
    const QCommandLineOption lengthOnly(
        "length-only", "Write each file's play length alone, without its fade-out: for a "
                       "player that fades out by itself within the time it is given.");
    parser.addOptions({output, add, fallback, lengthOnly});
    parser.addPositionalArgument("folder",
                                 "The folder of SPC files (its subfolders are not read).");

    if (!parser.parse(QCoreApplication::arguments())) {
        return usageError(parser.errorText());
    }
    // showHelp and showVersion print their text and end the process, so neither returns here.
    if (parser.isSet("help")) {
        parser.showHelp(kListWritten);
    }
    if (parser.isSet("version")) {
        parser.showVersion();
    }
    // There must be exactly one folder; none and several are usage errors with different messages.
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        return usageError(folders.isEmpty() ? "no folder given" : "give one folder only");
    }
    TimeOptions options;
    // Both values are read before either is checked, so a bad --add is reported ahead of a bad
    // --default.
    const auto addSeconds = secondsOption(parser, add, options.addSeconds, 0, kLongestEntrySeconds);
    const auto defaultSeconds =
        secondsOption(parser, fallback, options.defaultSeconds, 1, kLongestEntrySeconds);
    if (!addSeconds) {
        return usageError("--add takes a whole number of seconds from 0 to 999");
    }
    if (!defaultSeconds) {
        return usageError("--default takes a whole number of seconds from 1 to 999");
    }
    options.addSeconds = *addSeconds;
    options.defaultSeconds = *defaultSeconds;
    options.withFade = !parser.isSet(lengthOnly);

    // File names are bytes; the folder is named as the system names files.
    const std::string folder = QFile::encodeName(folders.front()).toStdString();
    // A missing folder, something that is not a folder, or a failure while reading it ends the run
    // with status 1.
    SpcFolder spc = readSpcFolder(folder);
    if (!spc.ok) {
        tell("cannot read the folder " + folders.front().toStdString() + ": " + spc.reason);
        return kNoList;
    }
    // These are reported but do not stop the run.
    for (const std::string& name : spc.notRegular) {
        tell("left out \"" + printableName(name) + "\": not a regular file");
    }
    if (spc.files.empty()) {
        tell("no SPC files in " + folders.front().toStdString() + "; no list written");
        return kNoList;
    }

    // Sorting comes before makeList, so the list's order and which files fall past the
    // 32,767-entry cap follow natural order, not the order the folder gave.
    velquist::sortNaturally(spc.files);
    // Each name is joined to the folder's byte path with a slash and read only when makeList
    // reaches it, so names that are rejected or past the cap are never opened.
    const MadeList list = makeList(
        spc.files,
        [&folder](const std::string& name) { return readSpcLength(folder + "/" + name); }, options);
    for (const std::string& report : list.reports) {
        tell(report);
    }
    // When every file was left out, no list is written at all, not even an empty one.
    if (list.entries == 0) {
        tell("none of the SPC files in " + folders.front().toStdString() +
             " could be listed; no list written");
        return kNoList;
    }
    // With -o the list goes to the file through the temporary-file route; otherwise it goes to
    // standard output. A failed write gives status 1.
    const bool written = parser.isSet(output) ? writeToFile(parser.value(output), list.text)
                                              : writeToStandardOutput(list.text);
    return written ? kListWritten : kNoList;
}
