// The SPC file type as the desktop sees it once Velquist's definition is installed: the
// install rule puts it into a temporary XDG_DATA_HOME, update-mime-database builds the
// database there, and GIO types files with it and with the system's own definitions, where
// *.spc also means a PKCS#7 certificate bundle.

#include "tests/platform/temp_folder.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <memory>
#include <string>

namespace velquist {
namespace {

const std::string spcSignature = "SNES-SPC700 Sound File Data v0.30\x1a\x1a";

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

class SpcMimeType : public ::testing::Test {
protected:
    // GIO reads XDG_DATA_HOME once, at its first use in the process.
    static void SetUpTestSuite() {
        home = std::make_unique<test::TempFolder>();
        const std::string prefix = (home->path() / "prefix").string();
        const std::string install = quoted(VELQUIST_CMAKE_COMMAND) + " --install " +
                                    quoted(VELQUIST_BINARY_DIR) + " --component mime --prefix " +
                                    quoted(prefix) + " > /dev/null";
        ASSERT_EQ(std::system(install.c_str()), 0) << install;
        const std::string database = prefix + "/share/mime";
        ASSERT_TRUE(std::filesystem::exists(database + "/packages/velquist-spc.xml"));
        ASSERT_EQ(std::system(("update-mime-database " + quoted(database)).c_str()), 0);
        setenv("XDG_DATA_HOME", (prefix + "/share").c_str(), 1);
    }
    static void TearDownTestSuite() { home.reset(); }

    static std::string typeOf(const char* fileName, const std::string& content) {
        gboolean uncertain = FALSE;
        char* type = g_content_type_guess(fileName, reinterpret_cast<const guchar*>(content.data()),
                                          content.size(), &uncertain);
        std::string result = type;
        g_free(type);
        return result;
    }

    static inline std::unique_ptr<test::TempFolder> home;
};

struct TypeCase {
    const char* name;
    const char* fileName;
    std::string content;
    bool spc;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const TypeCase& row, std::ostream* out) {
    *out << row.name;
}

class SpcMimeTypeOf : public SpcMimeType, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SpcMimeTypeOf, FollowsTheSignature) {
    const auto type = typeOf(GetParam().fileName, GetParam().content);
    if (GetParam().spc) {
        EXPECT_EQ(type, "audio/x-spc");
    } else {
        EXPECT_NE(type, "audio/x-spc");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SpcMimeTypeOf,
                         ::testing::Values(
                             // Two definitions claim *.spc; the signature settles it.
                             TypeCase{"SpcNameAndSignature", "song.spc", spcSignature, true},
                             TypeCase{"UpperCaseName", "SONG.SPC", spcSignature, true},
                             TypeCase{"SignatureWithoutName", "song", spcSignature, true},
                             TypeCase{"SignatureUnderAnotherName", "song.bin", spcSignature, true},
                             TypeCase{"SignatureNotAtTheStart", "song", "x" + spcSignature, false},
                             TypeCase{"CutShortSignature", "song", "SNES-SPC700 Sound", false},
                             TypeCase{"TextFile", "notes.txt", "plain text\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpcMimeType, IsDescribedAsSpcMusic) {
    char* description = g_content_type_get_description("audio/x-spc");
    EXPECT_STREQ(description, "SPC music file");
    g_free(description);
}

} // namespace
} // namespace velquist
