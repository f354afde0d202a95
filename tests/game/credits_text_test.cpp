// The credits view's reading of licences.txt: headings, running text out of a plain-text
// reader's wrapped lines, and any bytes read without a failure.
#include "game/services/CreditsText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using credits::parse;

TEST(CreditsText, HeadingsParagraphsAndTheirLines) {
    const auto blocks = parse("SQLite\n======\n\nKeeps the saved\nprogress.\nBy D. R. Hipp\n\n"
                              "PERMISSION & CONDITIONS\nPermission is granted\nto anyone:\n"
                              "1. first item goes\n   on here\n2) second\n");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks[0].heading);
    EXPECT_EQ(blocks[0].text, "SQLite");
    EXPECT_FALSE(blocks[1].heading);
    EXPECT_EQ(blocks[1].text, "Keeps the saved progress.\nBy D. R. Hipp");
    EXPECT_EQ(blocks[2].text, "PERMISSION & CONDITIONS\nPermission is granted to anyone:\n"
                              "1. first item goes on here\n2) second");
}

TEST(CreditsText, OddBytesGiveBlocksNeverAFailure) {
    const struct {
        std::string text;
        size_t blocks;
    } cases[] = {
        {"", 0},
        {"\n\n \n\t\n", 0},
        {"=====\n", 1},                    // an underline alone is plain text
        {"a\r\nb\r\n\r\nc", 2},            // Windows line ends
        {std::string("x\0y\x01z", 5), 1},  // control bytes dropped
        {"\xff\xfe broken utf-8 \xc3", 1}, // passed on for the label to draw as it can
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto blocks = parse(c.text);
        EXPECT_EQ(blocks.size(), c.blocks);
        for (const auto& b : blocks)
            for (char ch : b.text)
                EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n');
    }
    EXPECT_EQ(parse(std::string("x\0y\x01z", 5))[0].text, "xyz");
    EXPECT_EQ(parse("a\r\nb")[0].text, "a b");
}

} // namespace
