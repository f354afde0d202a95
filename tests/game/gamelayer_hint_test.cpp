// The game screen's side of the hint's mark and of the board's answers in the hand: the
// purchase starts the mark (at the guide's one price), replay and leaving end it; a refused
// slide blushes its tile for a quarter second and ticks; a committed slide ticks.
#include "board_fixture.h"

#include "engine/ui/Button.h"
#include "game/board/NextSlideMark.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/RefusedFlash.h"
#include "game/services/Haptics.h"
#include "game/services/XRDataUser.h"

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::Stage;

namespace {

// The straight at (1, 1) slides up to join the track; (0, 1) is a loose blank over a gap.
const Rows kLevel = {"S0* .. G2* B0*", "B0 T0 B0* B0*", ".. B0* B0* B0*", "B0* B0* B0* B0*"};

std::string levelJson() {
    const std::vector<dataConfig> cells = boardtest::cellsFromRows(kLevel);
    std::string out = "{\"data\":[";
    for (int i = 0; i < 4; ++i) {
        out += i ? ",[" : "[";
        for (int j = 0; j < 4; ++j) {
            const dataConfig& c = cells[size_t(i * 4 + j)];
            out += (j ? ",{\"t\":" : "{\"t\":") + std::to_string(c.t) +
                   ",\"a\":" + std::to_string(c.a) + ",\"isFix\":" + (c.isFix ? "true" : "false") +
                   ",\"isPathCell\":false}";
        }
        out += "]";
    }
    return out +
           "],\"path\":[{\"x\":0,\"y\":0,\"t\":2,\"a\":0},{\"x\":1,\"y\":0,\"t\":4,\"a\":0}," +
           "{\"x\":2,\"y\":0,\"t\":3,\"a\":2}],\"moves\":[{\"x\":1,\"y\":1,\"d\":2}]}";
}

class HintScreen : public Stage {
  protected:
    void SetUp() override {
        Stage::SetUp();
        BRIXLvData::getInstance()->clear();
        BRIXLvData::getInstance()->parseJsonText("[" + levelJson() + "," + levelJson() + "]");
        ASSERT_EQ(BRIXLvData::getInstance()->getLevelDataVec().size(), 2u);
        Haptics::resetCounts();
        game->enter(0, 1, 1);
        ASSERT_NE(game->getTileMatrix(), nullptr);
    }
    void TearDown() override {
        BRIXLvData::getInstance()->clear();
        Stage::TearDown();
    }
    void press(const char* name) {
        auto* b =
            dynamic_cast<ui::Button*>(gameRoot->getChildByPath(std::string("footer/") + name));
        ASSERT_NE(b, nullptr) << name;
        game->dealBtnClick(b, screen::TouchType::BEGAN);
    }
    TileMatrix* board() const { return game->getTileMatrix(); }
    int pulses(HapticKind k) const { return Haptics::counts()[size_t(k)]; }
};

TEST_F(HintScreen, TheBoughtHintMarksTheNextSlideAtTheGuidesOnePrice) {
    XRDataUser::setRubiesNum(12);
    press("btn_hitn");
    EXPECT_EQ(XRDataUser::getRubiesNum(), 7);
    EXPECT_TRUE(board()->isShowedGuide());
    const NextSlideMark* mark = board()->getNextSlideMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getCell(), cellNumber(1, 1));
    EXPECT_EQ(mark->getDirection(), DirUp);
    // A press while the guide is shown changes nothing, as before.
    press("btn_hitn");
    EXPECT_TRUE(logged("Guide Showed!!!"));
    EXPECT_EQ(XRDataUser::getRubiesNum(), 7);
    // Too few rubies: no mark either.
    game->replay();
    XRDataUser::setRubiesNum(4);
    press("btn_hitn");
    EXPECT_EQ(board()->getNextSlideMark(), nullptr);
}

TEST_F(HintScreen, ReplayAndLeavingEndTheMark) {
    press("btn_hitn");
    ASSERT_NE(board()->getNextSlideMark(), nullptr);
    press("btn_replay");
    EXPECT_EQ(board()->getNextSlideMark(), nullptr);
    EXPECT_FALSE(board()->isFollowingNextSlide());
    press("btn_hitn");
    ASSERT_NE(board()->getNextSlideMark(), nullptr);
    game->exit();
    EXPECT_EQ(board()->getNextSlideMark(), nullptr);
    EXPECT_FALSE(board()->isFollowingNextSlide());
}

TEST_F(HintScreen, ARefusedSlideBlushesItsTileForAQuarterSecondAndTicks) {
    TileMatrix* b = board();
    TileSprite* tile = b->getTile(0, 1); // a loose blank on the left edge, a straight beside it
    const Vec2 home = tile->getPosition();
    boardtest::drag(b, boardtest::cellCentre(b, 0, 1), {{-30, 0}});
    auto* flash = b->getChildByName<RefusedFlash*>(RefusedFlash::kName);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getTile(), tile);
    EXPECT_EQ(flash->getPosition(), home);
    EXPECT_NE(tile->getColor(), Color3B::WHITE);
    EXPECT_EQ(pulses(HapticKind::Refused), 1);
    // A second try restarts it: one flash at a time.
    boardtest::drag(b, boardtest::cellCentre(b, 0, 1), {{30, 0}});
    int flashes = 0;
    for (Node* child : b->getChildren())
        flashes += child->getName() == RefusedFlash::kName ? 1 : 0;
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(pulses(HapticKind::Refused), 2);
    frames(int(RefusedFlash::kSeconds * 60) - 3);
    EXPECT_NE(b->getChildByName(RefusedFlash::kName), nullptr);
    frames(5);
    EXPECT_EQ(b->getChildByName(RefusedFlash::kName), nullptr);
    EXPECT_EQ(tile->getColor(), Color3B::WHITE);
    EXPECT_EQ(tile->getPosition(), home);
    EXPECT_EQ(game->getMoveNum(), 0);
    EXPECT_EQ(pulses(HapticKind::Slide), 0);
}

TEST_F(HintScreen, ACommittedSlideTicksAndTheArrivalBurstsOverTheGoal) {
    boardtest::slide(board(), 0, 1, DirDown); // the blank into the gap
    EXPECT_EQ(pulses(HapticKind::Slide), 1);
    board()->UndoMove();
    EXPECT_EQ(pulses(HapticKind::Slide), 1); // undo is no slide of the player's
    boardtest::slide(board(), 1, 1, DirUp);
    EXPECT_EQ(pulses(HapticKind::Slide), 2);
    ASSERT_TRUE(board()->isTrackComplete());
    EXPECT_EQ(pulses(HapticKind::Arrival), 0);
    const int arrivedBy = 60; // 0.1 + 0.2 + 0.1 s of rolling, with room
    for (int f = 0; f < arrivedBy && pulses(HapticKind::Arrival) == 0; ++f)
        frames(1);
    EXPECT_EQ(pulses(HapticKind::Arrival), 1);
    const Node* burst = board()->getChildByName("arrival_burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), board()->getGoalTile()->getPosition());
    EXPECT_GT(burst->getLocalZOrder(), board()->getBall()->getLocalZOrder());
}

} // namespace
