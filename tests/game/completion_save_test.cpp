// A finished level reaches the save file as one transaction.
#include "game/services/LevelCompletion.h"
#include "game/services/XRDataUser.h"
#include "shell_support.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using CompletionSave = shelltest::FreshStore;

// Transactions in the store's write-ahead log so far: its commit frames (a frame whose header
// gives the database's size after it), counted while they carry the log's current salt.
int committedTransactions() {
    std::ifstream in(tw::UserDefault::getStorePath() + "-wal", std::ios::binary);
    const std::vector<unsigned char> d{std::istreambuf_iterator<char>(in), {}};
    auto be32 = [&](size_t at) {
        return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 |
               uint32_t(d[at + 3]);
    };
    if (d.size() < 32) return 0;
    const uint32_t page = be32(8) == 1 ? 65536 : be32(8);
    const uint32_t salt1 = be32(16), salt2 = be32(20);
    int commits = 0;
    for (size_t at = 32; page && at + 24 + page <= d.size(); at += 24 + page) {
        if (be32(at + 8) != salt1 || be32(at + 12) != salt2) break;
        commits += be32(at + 4) != 0;
    }
    return commits;
}

TEST_F(CompletionSave, AFinishedLevelIsOneTransaction) {
    XRDataUser::setUnlockNum(1, 12);
    XRDataUser::setBestMoves(1, 13, 20);
    // The count sees every transaction: two plain sets are two.
    const int start = committedTransactions();
    ASSERT_GT(start, 0);
    XRDataUser::setStarNum(0, 1, 1);
    XRDataUser::setStarNum(0, 2, 1);
    ASSERT_EQ(committedTransactions(), start + 2);

    // Stars, the next unlock, the world's count and a new best: four values, one commit.
    saveLevelCompletion({{1, 13}, 3, 15});
    EXPECT_EQ(committedTransactions(), start + 3);
    EXPECT_EQ(XRDataUser::getStarNum(1, 13), 3);
    EXPECT_TRUE(XRDataUser::isLevelUnlock(1, 14));
    EXPECT_EQ(XRDataUser::getUnlockNum(1), 13);
    EXPECT_EQ(XRDataUser::getBestMoves(1, 13), 15);
}

struct Finish {
    const char* name;
    tw::core::FinishedPlay play;
    int stars;
    tw::core::LevelRef unlocked;
    int unlockCount, best;
};

// What the saved record holds after each finish in turn (world 1 counted to 12, level 7
// once finished with 3 stars in 10 moves).
TEST_F(CompletionSave, WhatTheRecordHoldsAfterEachFinish) {
    XRDataUser::setUnlockNum(1, 12);
    XRDataUser::setStarNum(1, 7, 3);
    XRDataUser::setBestMoves(1, 7, 10);
    const Finish finishes[] = {
        {"fewer stars replace more, a worse count keeps the best",
         {{1, 7}, 1, 14},
         1,
         {1, 8},
         12,
         10},
        {"a tie keeps the best", {{1, 7}, 2, 10}, 2, {1, 8}, 12, 10},
        {"no stars still unlock, the count rises", {{1, 13}, 0, 9}, 0, {1, 14}, 13, 9},
        {"a world's last opens the next world", {{0, 90}, 2, 30}, 2, {1, 1}, 90, 30},
        {"the very last opens the first", {{3, 80}, 3, 40}, 3, {0, 1}, 80, 40},
    };
    for (const Finish& f : finishes) {
        saveLevelCompletion(f.play);
        const GameStage w = f.play.level.world;
        const int n = f.play.level.number;
        EXPECT_EQ(XRDataUser::getStarNum(w, n), f.stars) << f.name;
        EXPECT_TRUE(XRDataUser::isLevelUnlock(f.unlocked.world, f.unlocked.number)) << f.name;
        EXPECT_EQ(XRDataUser::getUnlockNum(w), f.unlockCount) << f.name;
        EXPECT_EQ(XRDataUser::getBestMoves(w, n), f.best) << f.name;
    }
}

} // namespace
