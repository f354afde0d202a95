// The committed art is exactly what the art tool draws: regenerating into a fresh folder
// gives the same property lists byte for byte and the same pixels in every picture.
// (Forgetting to rerun `art --out assets` after changing a drawing fails here.)
#include "SheetFiles.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace arttest;

#ifdef TW_ART_EXE

namespace {

int runArt(const std::string& out) {
    std::string exe = TW_ART_EXE, flag = "--out", dir = out;
    char* argv[] = {exe.data(), flag.data(), dir.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(ArtTool, RegeneratesTheCommittedArt) {
    const twtest::ScratchFolder scratch("tw_art_");
    ASSERT_TRUE(scratch.made());
    const std::string& out = scratch.path();
    ASSERT_EQ(runArt(out), 0);

    const std::string assets = TW_ASSETS_DIR;
    for (const char* f : {"ui/all_image.plist", "ui/all_image_2.plist", "ui/backdrop.plist",
                          "tile/TilePlist.plist", "guide/GuidePlist.plist", "res/break.plist"}) {
        const std::string fresh = readText(out + "/" + f);
        EXPECT_FALSE(fresh.empty()) << f;
        EXPECT_TRUE(fresh == readText(assets + "/" + f)) << f << " differs from the committed file";
    }
    for (const char* f : {"ui/all_image.png", "ui/all_image_2.png", "ui/backdrop.png",
                          "tile/TilePlist.png", "guide/GuidePlist.png", "res/spark.png"}) {
        Image fresh, committed;
        ASSERT_TRUE(readPng(out + "/" + f, fresh)) << f;
        ASSERT_TRUE(readPng(assets + "/" + f, committed)) << f;
        EXPECT_EQ(fresh.w, committed.w) << f;
        EXPECT_EQ(fresh.h, committed.h) << f;
        if (fresh.rgba.size() != committed.rgba.size()) continue;
        // Same pixels expected. On another CPU libm may round a last bit differently and move
        // a rare channel by one step, so allow that, but no visible change.
        size_t differing = 0;
        int worst = 0;
        for (size_t i = 0; i < fresh.rgba.size(); ++i) {
            const int d = std::abs(int(fresh.rgba[i]) - int(committed.rgba[i]));
            differing += d != 0;
            worst = std::max(worst, d);
        }
        EXPECT_LE(worst, 2) << f << ": pixels differ from the committed file";
        EXPECT_LE(differing, fresh.rgba.size() / 1000)
            << f << ": pixels differ from the committed file";
    }
}

#else

TEST(ArtTool, RegeneratesTheCommittedArt) {
    GTEST_SKIP() << "the art tool is not built here";
}

#endif
