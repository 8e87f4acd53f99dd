// Lists pass between copies of the program, and come from the desktop, as file: addresses:
// every path must survive being made into one and read back, and an address that names no
// local file must be refused before anything is read.

#include "core/file_address.h"

#include <gtest/gtest.h>

#include <string>

namespace velquist {
namespace {

// One path to turn into an address and read back; `name` labels the case.
struct RoundTrip {
    const char* name;
    std::string path;
};

// Gtest prints a failing case by its name rather than its path, which for "Long" holds over 4000
// characters.
void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class FileAddressRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(FileAddressRoundTrip, ReadsBackThePathItWasMadeFrom) {
    const std::string address = fileAddressOf(GetParam().path);
    // Nothing in the address may be read as a separator, a query or a fragment.
    EXPECT_EQ(address.find_first_of(" ?#", 0), std::string::npos) << address;
    // The address must read back to the very same bytes, including bytes that are not UTF-8
    // ("NotUtf8") and reserved characters, so making and reading an address must undo each other
    // exactly.
    const LocalFile read = localFileOf(address);
    ASSERT_TRUE(read.path) << address << ": " << read.refusal;
    EXPECT_EQ(*read.path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileAddressRoundTrip,
    testing::Values(RoundTrip{"Plain", "/home/ann/lists/x.spl"},
                    RoundTrip{"Space", "/home/ann/Music/SNES lists/x.spl"},
                    RoundTrip{"Percent", "/home/ann/100% hits/%41.spl"},
                    RoundTrip{"Hash", "/home/ann/#1 hits/x#2.spl"},
                    RoundTrip{"Question", "/home/ann/why?/x?.spl"},
                    RoundTrip{"NonAscii", "/home/ann/Musique/\xC3\xA9t\xC3\xA9/\xE6\x9D\xB1.spl"},
                    RoundTrip{"NotUtf8", "/home/ann/\xFF\xFE.spl"},
                    RoundTrip{"Reserved", "/a;b=c&d+e,f:g@h!$'()*[]/x.spl"},
                    RoundTrip{"Long", "/" + std::string(4000, 'n') + ".spl"},
                    RoundTrip{"Root", "/"}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// An address to read and the path expected from it.
struct Reading {
    const char* name;
    const char* address;
    const char* path; // nullptr: refused
};

void PrintTo(const Reading& c, std::ostream* out) {
    *out << c.name;
}

class FileAddressReading : public testing::TestWithParam<Reading> {};

TEST_P(FileAddressReading, TakesLocalWholePathsOnly) {
    const Reading& c = GetParam();
    const LocalFile read = localFileOf(c.address);
    // Exactly one of the two is set: a refused address gives no path and a non-empty refusal, an
    // accepted one a path and an empty refusal.
    if (c.path == nullptr) {
        // The streamed path is evaluated only when this expectation fails, that is when a path is
        // present, so it never reads an empty optional.
        EXPECT_FALSE(read.path) << *read.path;
        EXPECT_FALSE(read.refusal.empty());
    } else {
        ASSERT_TRUE(read.path) << read.refusal;
        EXPECT_EQ(*read.path, c.path);
        EXPECT_TRUE(read.refusal.empty());
    }
}

// Accepted: an empty host, localhost in any case, or no authority at all, each giving an absolute
// path, with escapes decoded and "%2f" becoming a separator. Refused: relative paths, another
// host, no path after the host, another scheme or none, a query or fragment, broken, short or
// non-hex escapes, and an escape that decodes to NUL.
INSTANTIATE_TEST_SUITE_P(
    Addresses, FileAddressReading,
    testing::Values(Reading{"EmptyHost", "file:///lists/two.spl", "/lists/two.spl"},
                    Reading{"Localhost", "file://localhost/lists/two.spl", "/lists/two.spl"},
                    Reading{"LocalhostAnyCase", "FILE://LocalHost/lists/two.spl", "/lists/two.spl"},
                    Reading{"NoAuthority", "file:/lists/two.spl", "/lists/two.spl"},
                    Reading{"EncodedBytes", "file:///a%20b/%C3%A9%2fc.spl", "/a b/\xC3\xA9/c.spl"},
                    // Programs that leave a space or a letter unencoded are still understood.
                    Reading{"UnencodedSpace", "file:///SNES lists/x.spl", "/SNES lists/x.spl"},
                    Reading{"UnencodedLetter", "file:///\xC3\xA9.spl", "/\xC3\xA9.spl"},
                    Reading{"Relative", "file:two.spl", nullptr},
                    Reading{"RelativeWithFolder", "file:lists/two.spl", nullptr},
                    Reading{"OtherHost", "file://otherhost/x.spl", nullptr},
                    Reading{"HostAlone", "file://localhost", nullptr},
                    Reading{"Nothing", "file://", nullptr},
                    Reading{"SchemeAlone", "file:", nullptr},
                    Reading{"OtherScheme", "https://example.org/two.spl", nullptr},
                    Reading{"NoScheme", "/lists/two.spl", nullptr}, Reading{"Empty", "", nullptr},
                    Reading{"Query", "file:///lists/two.spl?x", nullptr},
                    Reading{"Fragment", "file:///lists/two.spl#x", nullptr},
                    Reading{"BrokenEscape", "file:///100%.spl", nullptr},
                    Reading{"ShortEscape", "file:///x%4", nullptr},
                    Reading{"NotHexEscape", "file:///x%zz.spl", nullptr},
                    Reading{"EncodedNul", "file:///x%00.spl", nullptr}),
    [](const testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
