// Tiles: pictures and openings for every code, stars and their collection.
#include "board_fixture.h"

#include "engine/scene/ParticleSystem.h"

using namespace tw;
using namespace tw::core;
using boardtest::Stage;

namespace {

struct TileCase {
    int t, a;
    bool fixed;
    const char* picture;
    std::vector<TilePath> openings;
};

const std::vector<TileCase> kTileTable = {
    {1, 0, false, "tile/b_normal06.png", {}},
    {1, 0, true, "tile/b_lock01.png", {}},
    {1, 1, false, "tile/b_normal06.png", {}},
    {1, 1, true, "tile/b_normal06.png", {}},
    {1, -3, true, "tile/b_normal06.png", {}},
    {2, 0, false, "tile/b_start02.png", {PathRight}},
    {2, 1, false, "tile/b_start00.png", {PathDown}},
    {2, 2, false, "tile/b_start03.png", {PathLeft}},
    {2, 3, false, "tile/b_start01.png", {PathUp}},
    {2, 3, true, "tile/b_start01.png", {PathUp}},
    {2, 4, false, "tile/b_normal06.png", {}},
    {3, 0, false, "tile/b_goal01.png", {PathRight}},
    {3, 1, false, "tile/b_goal00.png", {PathDown}},
    {3, 2, false, "tile/b_goal02.png", {PathLeft}},
    {3, 3, false, "tile/b_goal03.png", {PathUp}},
    {3, 1, true, "tile/b_goal00.png", {PathDown}},
    {3, -1, false, "tile/b_normal06.png", {}},
    {4, 0, false, "tile/b_normal05.png", {PathRight, PathLeft}},
    {4, 0, true, "tile/b_lock02.png", {PathRight, PathLeft}},
    {4, 1, false, "tile/b_normal04.png", {PathUp, PathDown}},
    {4, 1, true, "tile/b_lock00.png", {PathUp, PathDown}},
    {4, 2, false, "tile/b_normal06.png", {}},
    {4, 3, true, "tile/b_normal06.png", {}},
    {5, 0, false, "tile/b_normal01.png", {PathRight, PathDown}},
    {5, 0, true, "tile/b_lock05.png", {PathRight, PathDown}},
    {5, 1, false, "tile/b_normal00.png", {PathLeft, PathDown}},
    {5, 1, true, "tile/b_lock06.png", {PathLeft, PathDown}},
    {5, 2, false, "tile/b_normal02.png", {PathUp, PathLeft}},
    {5, 2, true, "tile/b_lock04.png", {PathUp, PathLeft}},
    {5, 3, false, "tile/b_normal03.png", {PathUp, PathRight}},
    {5, 3, true, "tile/b_lock03.png", {PathUp, PathRight}},
    {5, 4, true, "tile/b_normal06.png", {}},
    {0, 0, false, "tile/b_normal06.png", {}},
    {6, 0, true, "tile/b_normal06.png", {}},
    {-2, 1, false, "tile/b_normal06.png", {}},
};

TEST_F(Stage, TilePictureAndOpeningsForEveryCode) {
    for (const TileCase& c : kTileTable) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " a=" << c.a << " fixed=" << c.fixed);
        const dataConfig cfg{c.t, c.a, c.fixed, true};
        TileSprite* tile = TileSprite::create(cfg);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getSpriteFrameName(), c.picture);
        EXPECT_EQ(tile->getMyTilePath(), c.openings);
        EXPECT_EQ(tile->getTileT(), c.t);
        EXPECT_EQ(tile->getTileA(), c.a);
        EXPECT_EQ(tile->isTileFix(), c.fixed);
        EXPECT_FALSE(tile->hasStar());
        // A tile covers exactly one cell, whatever its picture.
        EXPECT_EQ(tile->getContentSize(), Size(132, 132));
    }
}

TEST_F(Stage, GetImageTwiceKeepsOneCopyOfTheOpenings) {
    TileSprite* tile = TileSprite::create();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getImage({5, 2, false, false}), "tile/b_normal02.png");
    EXPECT_EQ(tile->getImage({5, 2, false, false}), "tile/b_normal02.png");
    EXPECT_EQ(tile->getMyTilePath(), (std::vector<TilePath>{PathUp, PathLeft}));
    // A later call for another piece replaces the list rather than adding to it.
    tile->getImage({2, 1, false, false});
    EXPECT_EQ(tile->getMyTilePath(), std::vector<TilePath>{PathDown});
}

TEST_F(Stage, StarSitsTowardTheInnerCornerOfABend) {
    struct StarCase {
        int t, a;
        Vec2 at;
    };
    const StarCase cases[] = {{5, 0, {84, 48}}, {5, 1, {48, 48}}, {5, 2, {48, 84}},
                              {5, 3, {84, 84}}, {4, 0, {66, 66}}, {4, 1, {66, 66}},
                              {5, 9, {66, 66}}};
    for (const StarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " a=" << c.a);
        TileSprite* tile = TileSprite::create({c.t, c.a, false, false});
        ASSERT_NE(tile, nullptr);
        tile->setTileStars();
        EXPECT_TRUE(tile->hasStar());
        ASSERT_NE(tile->getStar(), nullptr);
        EXPECT_EQ(tile->getStar()->getParent(), tile);
        EXPECT_EQ(tile->getStar()->getSpriteFrameName(), "res/3star_medium.png");
        EXPECT_EQ(tile->getStar()->getPosition(), c.at);
        tile->setTileStars(); // asked twice: still one star
        EXPECT_EQ(tile->getChildrenCount(), 1u);
    }
}

TEST_F(Stage, CollectingAStarHidesItAndPlaysTheEffect) {
    TileSprite* plain = TileSprite::create({4, 0, false, false});
    ASSERT_NE(plain, nullptr);
    const size_t childrenBefore = plain->getChildrenCount();
    plain->playStarEffect(); // no star: nothing at all
    EXPECT_EQ(plain->getChildrenCount(), childrenBefore);
    EXPECT_EQ(effectCount("get_star.mp3"), 0);

    TileSprite* tile = TileSprite::create({5, 0, false, false});
    ASSERT_NE(tile, nullptr);
    scene->addChild(tile);
    tile->setTileStars();
    tile->playStarEffect();
    EXPECT_TRUE(tile->hasStar());
    EXPECT_FALSE(tile->getStar()->isVisible());
    EXPECT_EQ(tile->getStar()->getParent(), tile);
    EXPECT_EQ(effectCount("get_star.mp3"), 1);
    ParticleSystem* burst = nullptr;
    for (Node* child : tile->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) burst = p;
    // The burst sits on the star at five times its size and stays on the tile.
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), tile->getStar()->getPosition());
    EXPECT_EQ(burst->getScale(), 5.0f);
}

} // namespace
