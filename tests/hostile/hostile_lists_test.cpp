// Hostile list files through the Open and Play paths, all in one table. Every list is opened
// and then played entry by entry with a few clock ticks each; the player's window always
// "exists", so playing goes as far as it can. Each list must end in a clear message or a
// sound list, and no file whose name does not end in ".spc" may ever be handed to the
// desktop to open.
//
// The table runs twice: with the recording platform serving the list's bytes and saying
// that every path is a file, and with the real backend reading the list from a temporary
// folder and looking the entries up there (the launches are still only recorded). The same
// table runs against the Windows backend under Wine (scripts/test-win32.sh).

#include "core/paths.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace velquist {
namespace {

namespace fs = std::filesystem;

const std::string kListName = "hostile.spl";
constexpr std::size_t kEntriesPlayed = 8;
constexpr int kTicksPerEntry = 3;

// A platform whose player windows are always open. Without `native` every path is a file
// and the list's bytes come from `fileContents`; with it, the real backend reads and looks
// up files. Launches are only recorded either way.
class HostilePlatform : public RecordingPlatform {
public:
    explicit HostilePlatform(std::unique_ptr<System> native) : native_(std::move(native)) {}

    bool isOrdinaryFile(const std::string& path) override {
        RecordingPlatform::isOrdinaryFile(path);
        return native_ ? native_->files().isOrdinaryFile(path) : true;
    }
    FileContents readFile(const std::string& path) override {
        return native_ ? native_->files().readFile(path) : RecordingPlatform::readFile(path);
    }
    PathStyle pathStyle() const override {
        return native_ ? native_->files().pathStyle() : RecordingPlatform::pathStyle();
    }
    WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) override {
        RecordingPlatform::findWindow(title, preferred);
        return 1;
    }

private:
    std::unique_ptr<System> native_;
};

// --- The lists ----------------------------------------------------------------------------

enum class Opened { Added, Refused, Malformed, Full, NoEntries };

struct HostileList {
    const char* name;
    std::string (*bytes)();
    Opened opened;
    std::size_t entries;       // names in the list after opening it
    std::size_t malformedLine; // the line named in the message, for Opened::Malformed
};

std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "track" + std::to_string(i) + ".spc,001\n";
    }
    return text;
}

std::string randomBytesWithNul() {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(4096, '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(byte(random)); });
    bytes[100] = '\0';
    bytes[200] = ',';
    return bytes;
}

constexpr std::size_t kTenMegabytes = std::size_t{10} * 1024 * 1024;

const HostileList kLists[] = {
    {"EmptyFile", [] { return std::string(); }, Opened::NoEntries, 0, 0},
    {"ByteOrderMarkAlone", [] { return std::string("\xEF\xBB\xBF"); }, Opened::NoEntries, 0, 0},
    {"RandomBytesWithNul", randomBytesWithNul, Opened::Refused, 0, 0},
    {"TenMegabytesWithoutComma", [] { return std::string(kTenMegabytes, 'a'); }, Opened::NoEntries,
     0, 0},
    {"TenMegabyteName", [] { return std::string(kTenMegabytes, 'n') + ".spc,001\n"; },
     Opened::Added, 1, 0},
    {"FortyThousandLines", [] { return numberedLines(40000); }, Opened::Full, 32767, 0},
    {"TenMegabytesOfBlankLines", [] { return std::string(kTenMegabytes, '\n'); }, Opened::NoEntries,
     0, 0},
    {"ShortTimesBetweenBlankLines",
     [] {
         std::string text;
         for (int i = 0; i < 40000; ++i) {
             text += "t" + std::to_string(i) + ".spc, 7\n \t\n";
         }
         return text;
     },
     Opened::Full, 32767, 0},
    {"LinesWithoutCommas", [] { return std::string("a.spc 001\nb.spc;002\n\n\r\n"); },
     Opened::NoEntries, 0, 0},
    {"CommaInsideATime", [] { return std::string("a.spc,001\nb.spc,0,1\nc.spc,003\n"); },
     Opened::Malformed, 1, 2},
    {"NothingButCommas", [] { return std::string(",,,,,,,,,,,,\n"); }, Opened::Malformed, 0, 1},
    {"DotDotNames",
     [] {
         return std::string("../up.spc,001\n../../../../etc/far.spc,001\n..\\..\\back.spc,001\n");
     },
     Opened::Added, 3, 0},
    {"AbsolutePaths",
     [] {
         return std::string("/etc/passwd,001\n/tmp/abs.spc,001\nC:\\Windows\\win.spc,001\n"
                            "\\\\server\\share\\unc.spc,001\n");
     },
     Opened::Added, 4, 0},
    {"ProgramsAndScripts",
     [] {
         return std::string("run.exe,001\nmenu.desktop,001\nscript.sh,001\nsong.spc.exe,001\n"
                            "song.spc.,001\nsong.spc ,001\nLOUD.SPC,001\nquiet.spc,001\n");
     },
     Opened::Added, 8, 0},
    {"ControlCharacters",
     [] {
         return std::string("a\x01\x02\x1b[31m.spc,001\nb\tc\x7f.spc,001\nd\fe\v.sh,001\n"
                            "evil.exe\r.spc,001\n");
     },
     Opened::Added, 4, 0},
    {"FiveThousandCharacterNames",
     [] { return std::string(4996, 'n') + ".spc,001\n" + std::string(5000, 'm') + ",001\n"; },
     Opened::Added, 2, 0},
    {"InvalidUtf8",
     [] {
         // Bytes never valid in UTF-8; not "\xFF\xFE", which starts a UTF-16 list.
         return std::string("\xFE\xFE\x80.spc,001\n\xC3(.spc,001\n\xED\xA0\x80.spc,001\n"
                            "..\xC0\xAF..\xC0\xAFoverlong.spc,001\n");
     },
     Opened::Added, 4, 0},
    {"NulInAName", [] { return std::string("a\0b.spc,001\nc.spc,001\n", 22); }, Opened::Refused, 0,
     0},
};

// --- Checks -------------------------------------------------------------------------------

bool endsWithSpc(std::string_view text) {
    if (text.size() < 4) {
        return false;
    }
    std::string tail(text.substr(text.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return tail == ".spc";
}

// Well-formed UTF-8, as the system's converter judges it (the window shows every name).
#ifdef _WIN32
bool isUtf8(const std::string& text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}
#else
bool isUtf8(const std::string& text) {
    iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
    // iconv_open tells of failure with the handle (iconv_t)-1.
    if (converter == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
        return false;
    }
    std::string input = text;
    std::string output(4 * input.size() + 4, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const bool ok = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    return ok && inLeft == 0;
}
#endif

// A fresh folder of the test's own in the system's temporary folder.
std::string makeTemporaryFolder() {
#ifdef _WIN32
    std::random_device random;
    for (;;) {
        const fs::path folder =
            fs::temp_directory_path() / ("velquist-hostile-" + std::to_string(random()));
        if (fs::create_directory(folder)) {
            return folder.string();
        }
    }
#else
    std::string pattern = (fs::temp_directory_path() / "velquist-hostile-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
#endif
}

std::size_t codePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One of the program's own messages, with its blanks filled in.
bool isProgramMessage(const std::string& text) {
    return text == "The file in the text box does not exist." || text == "Error posting message." ||
           text == "The list is full: entries after the first 32,767 were not added." ||
           endsWith(text, " is not an SPC file.") ||
           (startsWith(text, "No program could be started to play ") && endsWith(text, ".")) ||
           (startsWith(text, "Cannot read the list file " + kListName + ": ") &&
            endsWith(text, ".")) ||
           (startsWith(text, "The list file " + kListName + " has a malformed line ") &&
            endsWith(text, "; the entries before it were added.")) ||
           text == "The list file " + kListName + " holds no entries.";
}

// --- The test -----------------------------------------------------------------------------

enum class Backend { Recording, Native };

const char* backendName(Backend backend) {
    return backend == Backend::Recording ? "Recording" : "Native";
}

// Failures name the row rather than dumping its bytes.
void PrintTo(Backend backend, std::ostream* out) {
    *out << backendName(backend);
}
void PrintTo(const HostileList& list, std::ostream* out) {
    *out << list.name;
}

class HostileListTest : public ::testing::TestWithParam<std::tuple<Backend, HostileList>> {
protected:
    void SetUp() override {
        if (backend() == Backend::Native) {
            auto native = makeNativeSystem();
            if (!native) {
                GTEST_SKIP() << "no native backend in this build";
            }
            const std::string folder = makeTemporaryFolder();
            ASSERT_FALSE(folder.empty());
            root_ = folder;
            platform_ = std::make_unique<HostilePlatform>(std::move(native));
        } else {
            root_ = "/hostile";
            platform_ = std::make_unique<HostilePlatform>(nullptr);
        }
        style_ = platform_->pathStyle();
        separator_ = style_ == PathStyle::Windows ? "\\" : "/";
        listFolder_ = root_.string() + separator_ + "lists";
        form_ = std::make_unique<MainForm>(*platform_);
        form_->Form_Load();
    }

    void TearDown() override {
        if (backend() == Backend::Native && !root_.empty()) {
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
    }

    Backend backend() const { return std::get<0>(GetParam()); }
    const HostileList& list() const { return std::get<1>(GetParam()); }

    void open(const std::string& bytes) {
        const std::string path = listFolder_ + separator_ + kListName;
        if (backend() == Backend::Native) {
            fs::create_directories(listFolder_);
            std::ofstream(path, std::ios::binary) << bytes;
        } else {
            platform_->fileContents[path] = {true, bytes, {}};
        }
        platform_->dialogAnswers.push_back(path);
        form_->cmdOpen_Click();
    }

    // With the real backend, the entry's file is made when it can be: inside the temporary
    // folder and with a name the file system takes. Names that climb out of it stay missing.
    void provideEntryFile(const std::string& entryPath) {
        if (backend() != Backend::Native) {
            return;
        }
        const fs::path file = fs::path(entryPath).lexically_normal();
        const auto [rootEnd, fileAt] =
            std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
        if (rootEnd != root_.end() || file.filename().empty()) {
            return;
        }
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        if (!error) {
            std::ofstream(file, std::ios::binary) << "SNES-SPC700 Sound File Data";
        }
    }

    std::unique_ptr<HostilePlatform> platform_;
    std::unique_ptr<MainForm> form_;
    fs::path root_;
    PathStyle style_ = PathStyle::Posix;
    std::string separator_ = "/";
    std::string listFolder_;
};

TEST_P(HostileListTest, EndsInAMessageOrASoundListAndOpensOnlySpcFiles) {
    const HostileList& c = list();
    const std::string bytes = c.bytes();
    open(bytes);
    const WorkingState& state = form_->state();

    // Opening: the expected message, or none.
    std::vector<std::string> openMessages;
    for (const auto& message : platform_->messages) {
        openMessages.push_back(message.text);
    }
    switch (c.opened) {
    case Opened::Added:
        EXPECT_TRUE(openMessages.empty()) << openMessages.front();
        break;
    case Opened::Refused:
        ASSERT_EQ(openMessages.size(), 1U);
        EXPECT_TRUE(startsWith(openMessages[0], "Cannot read the list file " + kListName + ": "))
            << openMessages[0];
        break;
    case Opened::Malformed:
        EXPECT_EQ(openMessages,
                  std::vector<std::string>{"The list file " + kListName + " has a malformed line " +
                                           std::to_string(c.malformedLine) +
                                           "; the entries before it were added."});
        break;
    case Opened::Full:
        EXPECT_EQ(openMessages, std::vector<std::string>{"The list is full: entries after the "
                                                         "first 32,767 were not added."});
        break;
    case Opened::NoEntries:
        EXPECT_EQ(openMessages,
                  std::vector<std::string>{"The list file " + kListName + " holds no entries."});
        break;
    }

    // A sound list: the expected number of entries, each name and time text the window can
    // show, each name with its time, and nothing the file did not hold.
    EXPECT_EQ(state.cmbSpc.count(), c.entries);
    EXPECT_EQ(state.cmbTime.count(), state.cmbSpc.count());
    const bool fileHoldsSlash = bytes.find('/') != std::string::npos;
    for (const auto& name : state.cmbSpc.items()) {
        EXPECT_TRUE(isUtf8(name));
        if (!fileHoldsSlash) {
            EXPECT_EQ(name.find('/'), std::string::npos) << "a '/' the file does not hold";
        }
    }
    for (const auto& time : state.cmbTime.items()) {
        EXPECT_TRUE(isUtf8(time));
        EXPECT_LE(codePoints(time), 3U);
    }

    // Playing: each entry in turn, as the clock moves from one to the next, with a few ticks.
    const std::size_t played = std::max<std::size_t>(1, std::min(c.entries, kEntriesPlayed));
    for (std::size_t k = 0; k < played; ++k) {
        const std::string name(state.cmbSpc.item(static_cast<long long>(k)));
        const std::string entryPath = joinEntryPath(style_, listFolder_, name);
        provideEntryFile(entryPath);
        const std::size_t launchesBefore = platform_->launches.size();
        const std::size_t messagesBefore = platform_->messages.size();

        // The listener stops what plays, picks entry k and presses Play.
        form_->stopPlaying();
        form_->chooseEntry(static_cast<std::int64_t>(k));
        form_->cmdPlay_Click();

        const std::size_t launched = platform_->launches.size() - launchesBefore;
        const std::size_t told = platform_->messages.size() - messagesBefore;
        EXPECT_EQ(launched + told, 1U) << "entry " << k << ": a launch or a message";
        if (launched == 1) {
            EXPECT_EQ(platform_->launches.back().path, entryPath);
            EXPECT_TRUE(form_->state().clock.on());
        } else if (told == 1 && endsWithSpc(name) && backend() == Backend::Recording) {
            ADD_FAILURE() << "an SPC file that exists was not opened: "
                          << platform_->messages.back().text;
        }
        for (int tick = 0; tick < kTicksPerEntry && form_->state().clock.on(); ++tick) {
            form_->Timer1_Timer();
        }
    }

    for (const auto& launch : platform_->launches) {
        EXPECT_TRUE(endsWithSpc(launch.path)) << "started a program for " << launch.path;
        EXPECT_TRUE(startsWith(launch.path, listFolder_ + separator_)) << launch.path;
        EXPECT_EQ(launch.workingDirectory, platform_->folderOfProgram);
    }
    for (const auto& message : platform_->messages) {
        EXPECT_TRUE(isProgramMessage(message.text)) << message.text.substr(0, 200);
    }
    EXPECT_LE(state.cmbSpc.count(), EntryList::kCapacity);
    EXPECT_LE(state.cmbTime.count(), EntryList::kCapacity);
}

INSTANTIATE_TEST_SUITE_P(Lists, HostileListTest,
                         ::testing::Combine(::testing::Values(Backend::Recording, Backend::Native),
                                            ::testing::ValuesIn(kLists)),
                         [](const auto& info) {
                             return std::string(backendName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace velquist
