// Finding a player's window by its title and asking it to close, against real windows on
// a virtual X server. CTest runs this program twice: on a bare server, and with a window
// manager (openbox), which reparents the windows into frames and lists its clients.

#include "platform/system.h"
#include "tests/platform/x11_test_window.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace velquist {
namespace {

using namespace std::chrono_literals;
using test::NameType;
using test::TestWindow;
using test::WindowSetup;

class X11Windows : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run through tests/support/with-x.sh)";
        }
    }
    std::unique_ptr<System> system = makeNativeSystem();
};

// --- Lookup by title ----------------------------------------------------------------------

struct LookupCase {
    const char* name;
    WindowSetup window;
    std::string sought;
    bool found;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const LookupCase& row, std::ostream* out) {
    *out << row.name;
}

WindowSetup netWmName(std::string title) {
    WindowSetup setup;
    setup.netWmName = std::move(title);
    return setup;
}

WindowSetup wmName(std::string title, NameType type) {
    WindowSetup setup;
    setup.wmName = std::move(title);
    setup.wmNameType = type;
    return setup;
}

WindowSetup bothNames(std::string net, std::string plain) {
    WindowSetup setup = netWmName(std::move(net));
    setup.wmName = std::move(plain);
    return setup;
}

class X11WindowLookup : public X11Windows, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(X11WindowLookup, FindsTheWindowByItsTitle) {
    const TestWindow window(GetParam().window);
    const WindowId found = system->players().findWindow(GetParam().sought, {});
    if (GetParam().found) {
        EXPECT_EQ(found, window.id());
    } else {
        EXPECT_EQ(found, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, X11WindowLookup,
    ::testing::Values(
        LookupCase{"NetWmNameExactly", netWmName("a.spc - WinSPC"), "a.spc - WinSPC", true},
        LookupCase{"NetWmNameInOtherLetterCase", netWmName("Song.SPC - WinSPC"),
                   "song.spc - WINSPC", true},
        LookupCase{"NetWmNameNonAscii",
                   netWmName("Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x98\x83 - WinSPC"),
                   "gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x98\x83 - winspc",
                   true},
        LookupCase{"NonAsciiLettersKeepTheirCase", netWmName("\xC3\x89T\xC3\x89 - WinSPC"),
                   "\xC3\xA9t\xC3\xA9 - WinSPC", false},
        LookupCase{"Latin1WmName", wmName("Caf\xE9 - WinSPC", NameType::String),
                   "caf\xC3\xA9 - WinSPC", true},
        LookupCase{"Latin1WmNameIsNotReadAsUtf8", wmName("Caf\xE9 - WinSPC", NameType::String),
                   "Caf\xE9 - WinSPC", false},
        LookupCase{"Utf8WmName", wmName("\xCE\xA9mega - WinSPC", NameType::Utf8String),
                   "\xCE\xA9MEGA - WinSPC", true},
        // ISO 8859-7 in the right half (ESC - F), then back to Latin-1 (ESC - A).
        LookupCase{"CompoundTextGreek",
                   wmName("\x1b-F\xC5\xEB\xEB\xDC\xE4\xE1\x1b-A - WinSPC", NameType::CompoundText),
                   "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 - winspc", true},
        // JIS X 0208 in the right half (ESC $ ) B): the two kanji of "Nihon".
        LookupCase{"CompoundTextJapanese",
                   wmName("\x1b$)B\xC6\xFC\xCB\xDC\x1b-A.spc - WinSPC", NameType::CompoundText),
                   "\xE6\x97\xA5\xE6\x9C\xAC.SPC - WinSPC", true},
        LookupCase{"CompoundTextLatin1ByDefault",
                   wmName("Caf\xE9 - WinSPC", NameType::CompoundText), "Caf\xC3\xA9 - WinSPC",
                   true},
        LookupCase{"NetWmNameBeforeWmName", bothNames("New - WinSPC", "Old - WinSPC"),
                   "New - WinSPC", true},
        LookupCase{"WmNameHiddenByNetWmName", bothNames("New - WinSPC", "Old - WinSPC"),
                   "Old - WinSPC", false},
        LookupCase{"OtherTitle", netWmName("a.spc - WinSPC"), "b.spc - WinSPC", false},
        LookupCase{"TitleStartsWithTheText", netWmName("a.spc - WinSPC"), "a.spc", false},
        LookupCase{"TextStartsWithTheTitle", netWmName("a.spc"), "a.spc - WinSPC", false},
        LookupCase{"UntitledWindow", WindowSetup{}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11Windows, TheTopmostOfTwoEqualTitlesIsFound) {
    TestWindow older(netWmName("twin.spc - WinSPC"));
    TestWindow newer(netWmName("twin.spc - WinSPC"));
    EXPECT_EQ(system->players().findWindow("twin.spc - WinSPC", {}), newer.id());
    older.raise();
    EXPECT_EQ(system->players().findWindow("twin.spc - WinSPC", {}), older.id());
}

TEST_F(X11Windows, ClientInsideAFrameWithoutEwmhIsFound) {
    if (test::windowManagerRuns()) {
        GTEST_SKIP() << "the frame of a window manager without EWMH needs a bare server";
    }
    // What a window manager without EWMH leaves: a titleless frame on the root, holding the
    // client, which carries WM_STATE.
    TestWindow frame(WindowSetup{});
    WindowSetup client = netWmName("framed.spc - WinSPC");
    client.parent = frame.id();
    client.withWmState = true;
    TestWindow player(client);
    EXPECT_EQ(system->players().findWindow("framed.spc - WinSPC", {}), player.id());
}

TEST_F(X11Windows, WindowThatIsGoneIsNotFound) {
    TestWindow window(netWmName("gone.spc - WinSPC"));
    window.destroy();
    EXPECT_EQ(system->players().findWindow("gone.spc - WinSPC", {}), 0u);
}

// --- Close requests -----------------------------------------------------------------------

struct CloseCase {
    const char* name;
    bool honoursRequest;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const CloseCase& row, std::ostream* out) {
    *out << row.name;
}

class X11CloseRequest : public X11Windows, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(X11CloseRequest, ReachesTheWindowWhichDecides) {
    const std::string title = std::string(GetParam().name) + ".spc - WinSPC";
    TestWindow player(netWmName(title));
    ASSERT_EQ(system->players().findWindow(title, {}), player.id());

    EXPECT_TRUE(system->players().postCloseRequest(player.id()));
    ASSERT_TRUE(player.waitForCloseRequest(5s, GetParam().honoursRequest));

    if (GetParam().honoursRequest) {
        EXPECT_EQ(system->players().findWindow(title, {}), 0u);
    } else {
        EXPECT_TRUE(player.alive());
        EXPECT_EQ(system->players().findWindow(title, {}), player.id());
        // It may be asked again, and may refuse again.
        EXPECT_TRUE(system->players().postCloseRequest(player.id()));
        EXPECT_TRUE(player.waitForCloseRequest(5s, false));
        EXPECT_TRUE(player.alive());
    }
}

INSTANTIATE_TEST_SUITE_P(Players, X11CloseRequest,
                         ::testing::Values(CloseCase{"Honoured", true},
                                           CloseCase{"Refused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a window manager the request goes through it, as from a pager or a taskbar, so that
// it can tell the user about a program that does not respond; without one it goes to the
// window itself.
TEST_F(X11Windows, CloseRequestGoesThroughTheWindowManagerWhenOneRuns) {
    test::RootWatcher root;
    TestWindow player(netWmName("routed.spc - WinSPC"));
    ASSERT_TRUE(system->players().postCloseRequest(player.id()));
    const auto viaManager = root.waitForMessage("_NET_CLOSE_WINDOW", player.id(),
                                                test::windowManagerRuns() ? 5000ms : 300ms);
    if (test::windowManagerRuns()) {
        ASSERT_TRUE(viaManager) << "no _NET_CLOSE_WINDOW reached the root window";
        EXPECT_EQ((*viaManager)[1], 2u) << "source indication: a tool acting for the user";
    } else {
        EXPECT_FALSE(viaManager);
    }
    EXPECT_TRUE(player.waitForCloseRequest(5s, true));
}

TEST_F(X11Windows, CloseRequestForAWindowThatIsGoneFails) {
    TestWindow player(netWmName("closed.spc - WinSPC"));
    const WindowId id = player.id();
    player.destroy();
    test::waitUntilUnlisted(player.id());
    EXPECT_FALSE(system->players().postCloseRequest(id));
}

TEST_F(X11Windows, WindowWithoutDeleteWindowIsNeitherAskedNorKilled) {
    WindowSetup setup = netWmName("plain.spc - WinSPC");
    setup.takesDeleteWindow = false;
    TestWindow player(setup);
    EXPECT_FALSE(system->players().postCloseRequest(player.id()));
    EXPECT_FALSE(player.waitForCloseRequest(300ms, false));
    EXPECT_TRUE(player.alive()) << "the window, or its program's connection, was ended";
}

TEST_F(X11Windows, IdsThatNameNoWindowFail) {
    EXPECT_FALSE(system->players().postCloseRequest(0));
    EXPECT_FALSE(system->players().postCloseRequest(WindowId{1} << 40));
    EXPECT_FALSE(system->players().postCloseRequest(0x7fffffff));
}

// --- Without a display --------------------------------------------------------------------

// Sets DISPLAY (or unsets it, for nothing) for the length of a test.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("DISPLAY")) {
            saved_ = old;
        }
        if (value) {
            setenv("DISPLAY", value->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    ~DisplayVariable() {
        if (saved_) {
            setenv("DISPLAY", saved_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

// A display number that no server listens on.
std::string deadDisplay() {
    int number = 4093;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        --number;
    }
    return ":" + std::to_string(number);
}

struct NoDisplayCase {
    const char* name;
    std::optional<std::string> (*display)();
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const NoDisplayCase& row, std::ostream* out) {
    *out << row.name;
}

class NoX11Display : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoX11Display, NothingIsFoundAndNothingClosed) {
    const DisplayVariable display(GetParam().display());
    const auto system = makeNativeSystem();
    EXPECT_EQ(system->players().findWindow("a.spc - WinSPC", {}), 0u);
    EXPECT_FALSE(system->players().postCloseRequest(0x200001));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoX11Display,
    ::testing::Values(
        NoDisplayCase{"Unset", [] { return std::optional<std::string>(); }},
        NoDisplayCase{"Empty", [] { return std::optional<std::string>(""); }},
        NoDisplayCase{"NoServerThere", [] { return std::optional<std::string>(deadDisplay()); }},
        NoDisplayCase{"Malformed", [] { return std::optional<std::string>("not a display"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
