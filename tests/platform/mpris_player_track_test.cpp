// The file a media player's current track names: players give it as a file: URI, some with
// "?N" for the track of a multi-track file.

#include "platform/linux/bus/mpris_players.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velquist::linux_backend {
namespace {

struct TrackCase {
    const char* url;
    std::optional<std::string> path;
};

class TrackFile : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackFile, NamesTheFileDecoded) {
    EXPECT_EQ(trackFilePath(GetParam().url), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, TrackFile,
    ::testing::Values(TrackCase{"file:///music/a.spc", "/music/a.spc"},
                      TrackCase{"file:///music/a%20b%23.spc", "/music/a b#.spc"},
                      TrackCase{"file:///music/%CE%A9.spc?1", "/music/\u03a9.spc"},
                      TrackCase{"file:///music/a.spc?12", "/music/a.spc"},
                      // Not a track number: it stays, as GLib reads the address.
                      TrackCase{"file:///music/a.spc?x", "/music/a.spc?x"},
                      TrackCase{"https://example.org/a.spc", std::nullopt},
                      TrackCase{"", std::nullopt}));

} // namespace
} // namespace velquist::linux_backend
