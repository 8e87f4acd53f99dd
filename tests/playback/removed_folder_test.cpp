// The list's folder removed while the list plays, with the real backend giving the current
// directory and looking the entries up: an entry is then a missing file, and never the file
// of the same name under the root. The player is only recorded.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velquist {
namespace {

namespace fs = std::filesystem;

// The real files and current directory; everything else recorded.
class NativeFilesPlatform : public RecordingPlatform {
public:
    std::string currentDirectory() override { return native_->files().currentDirectory(); }
    bool setCurrentDirectory(const std::string& folder) override {
        RecordingPlatform::setCurrentDirectory(folder);
        return native_->files().setCurrentDirectory(folder);
    }
    bool isOrdinaryFile(const std::string& path) override {
        RecordingPlatform::isOrdinaryFile(path);
        return native_->files().isOrdinaryFile(path);
    }
    FileContents readFile(const std::string& path) override {
        return native_->files().readFile(path);
    }

private:
    std::unique_ptr<System> native_ = makeNativeSystem();
};

// Puts the process's current directory back when the test ends.
class RemovedListFolder : public ::testing::Test {
protected:
    void TearDown() override { fs::current_path(original_); }

private:
    fs::path original_ = fs::current_path();
};

TEST_F(RemovedListFolder, EntriesAreMissingFilesNotFilesUnderTheRoot) {
    ASSERT_TRUE(fs::is_regular_file("/etc/passwd"));
    const test::TempFolder folder;
    const fs::path lists = folder.makeFolder("lists");
    const fs::path list = folder.writeFile("lists/x.spl", "etc\\passwd,120\r\n");
    NativeFilesPlatform platform;
    MainForm form{platform};
    form.Form_Load();
    platform.dialogAnswers.push_back(list.string());
    form.cmdOpen_Click();
    ASSERT_EQ(form.state().cmbSpc.items(), std::vector<std::string>{"etc\\passwd"});
    ASSERT_EQ(fs::current_path(), lists);

    fs::remove_all(lists);
    EXPECT_EQ(platform.currentDirectory(), "");
    platform.log.clear();
    form.cmdPlay_Click();

    EXPECT_EQ(platform.messageTexts(),
              std::vector<std::string>{"The file in the text box does not exist."});
    // The entry is sought only where its list was, never under the root.
    EXPECT_EQ(platform.calls({"lookup "}),
              std::vector<std::string>{"lookup " + (lists / "etc/passwd").string()});
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_FALSE(form.state().clock.on());
}

} // namespace
} // namespace velquist
