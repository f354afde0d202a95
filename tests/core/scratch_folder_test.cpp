// The tests' temporary folders go away with everything in them, so runs leave /tmp as found.
#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, IsFreshAndGoesAwayWithItsContents) {
    std::string kept;
    {
        const twtest::ScratchFolder a("tw_scratch_check_");
        const twtest::ScratchFolder b("tw_scratch_check_");
        ASSERT_TRUE(a.made());
        ASSERT_TRUE(b.made());
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.path().rfind("/tmp/tw_scratch_check_", 0), 0u) << a.path();
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        fs::create_directories(a.path() + "/deep/er");
        std::ofstream(a.path() + "/deep/er/save.db") << "data";
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

} // namespace
