#include "core_support.h"

#include "engine/assets/FileUtils.h"

#include <filesystem>
#include <fstream>

namespace tw {
namespace {

namespace fs = std::filesystem;

// A scratch resource root with a few folders; the FileUtils state is restored afterwards.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("tw_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        auto* fu = FileUtils::getInstance();
        savedRoot = fu->getDefaultResourceRootPath();
        savedPaths = fu->getSearchPaths();
        fu->setSearchPaths({});
        fu->setDefaultResourceRootPath(root.string());
    }
    void TearDown() override {
        auto* fu = FileUtils::getInstance();
        fu->setSearchPaths(savedPaths);
        fu->setDefaultResourceRootPath(savedRoot);
        fs::remove_all(root);
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    fs::path root;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, FolderAddedLastInFrontWins) {
    write("res/a.txt", "res");
    write("sound/a.txt", "sound");
    write("res/only-res.txt", "R");
    write("top.txt", "root");
    write("ui/top.txt", "ui");
    auto* fu = FileUtils::getInstance();
    for (const char* folder : {"ui", "res", "tile", "guide", "sound"})
        fu->addSearchPath(folder, true);
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "sound");
    EXPECT_EQ(fu->getStringFromFile("only-res.txt"), "R");
    EXPECT_EQ(fu->getStringFromFile("top.txt"), "ui"); // search folders come before the root
    fs::remove(root / "ui/top.txt");
    EXPECT_EQ(fu->getStringFromFile("top.txt"), "root");
    EXPECT_EQ(fu->getSearchPaths().front(), "sound/");
}

// Lookups are remembered, so the answers must still follow the folders and the disk.
TEST_F(FileUtilsTest, RememberedLookupsFollowFolderChangesAndNewFiles) {
    auto* fu = FileUtils::getInstance();
    write("font.ttf", "root");
    EXPECT_EQ(fu->getStringFromFile("font.ttf"), "root");
    write("fonts/font.ttf", "fonts");
    fu->addSearchPath("fonts", true);
    EXPECT_EQ(fu->getStringFromFile("font.ttf"), "fonts");
    fu->setDefaultResourceRootPath((root / "fonts").string());
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("font.ttf"), (root / "fonts/font.ttf").string());
    EXPECT_FALSE(fu->isFileExist("late.txt"));
    write("fonts/late.txt", "late"); // a miss is not remembered
    EXPECT_EQ(fu->getStringFromFile("late.txt"), "late");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyTextAndOneLogLine) {
    test::LogCapture capture;
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getStringFromFile("nope.json"), "");
    EXPECT_TRUE(fu->getDataFromFile("nope.json").empty());
    EXPECT_FALSE(fu->isFileExist("nope.json"));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(capture.lines[0].find("nope.json"), std::string::npos);
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    std::string bytes("a\0b\r\n\xff", 6);
    write("bin.dat", bytes);
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getStringFromFile("bin.dat"), bytes);
    std::vector<unsigned char> data = fu->getDataFromFile("bin.dat");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    std::string absolute = (root / "bin.dat").string();
    EXPECT_EQ(fu->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(fu->getStringFromFile(absolute), bytes);
}

} // namespace
} // namespace tw
