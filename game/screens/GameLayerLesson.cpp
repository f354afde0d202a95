// The first levels' teaching: a line under the board says what the level brings, and a
// gesture over the board shows the next slide of a shortest way from the board as it stands,
// moving on after each committed slide until the track joins. Neither takes a touch; both
// stop once the first world's third level is done.
#include "engine/ui/Text.h"
#include "game/board/LessonHand.h"
#include "game/board/TileMatrix.h"
#include "game/core/Lesson.h"
#include "game/core/Slide.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/GameLayer.h"
#include "game/services/XRDataUser.h"

#include <algorithm>

using namespace tw;

namespace {
// Levels 1..3 teach; the rest of the lessons' levels speak through their design.
constexpr int kTaughtLevels = 3;
// The search is bounded: a lesson is a few slides long.
constexpr int kMaxLessonSlides = 6;
constexpr int kHandZ = 4;         // above the hint's overlay (3), below the ball (5)
constexpr int kLineZ = 150;       // over the board's background
constexpr float kLineGap = 34.0f; // from the board's bottom edge to the line's centre
constexpr float kLineWidth = 600.0f;

bool teaches(int levelId) {
    return levelId >= 1 && levelId <= kTaughtLevels;
}
} // namespace

void GameLayer::showLesson(int id) {
    const char* line = teaches(id) ? tw::core::lessonLine(id - 1) : nullptr;
    if (line && !lessonLine && rootNode) {
        auto* text = ui::Text::create(line, "fonts/Quicksand-Bold.ttf", 26);
        if (text) {
            text->setTextColor(Color4B{170, 228, 232, 255});
            text->enableShadow(Color4B{0, 0, 0, 120}, Vec2(0, -2));
            text->setTextAreaSize(Size(kLineWidth, 0));
            text->setName("lesson_line");
            rootNode->addChild(text, kLineZ);
            lessonLine = text;
        }
    }
    if (auto* text = dynamic_cast<ui::Text*>(lessonLine); text && line) text->setString(line);
    screen::setVisible(lessonLine, line != nullptr);
    placeLessonLine();

    lessonActive = tileMatrix && teaches(id) && !XRDataUser::isLessonDone();
    showLessonHand();
}

void GameLayer::showLessonHand() {
    if (!lessonActive || !tileMatrix || lessonHand || isRunOn()) return;
    // After a slide off the way the way back is longer than the level's target.
    const auto first = tw::core::firstShortestSlide(tileMatrix->getBoard(), kMaxLessonSlides);
    if (!first) return;
    const int from = first->cell, to = first->target();
    const auto centre = [this](int cell) {
        return tileMatrix->getPosByIndex(tw::core::cellColumn(cell), tw::core::cellRow(cell));
    };
    TileSprite* tile = tileMatrix->getTile(tw::core::cellColumn(from), tw::core::cellRow(from));
    if (!tile) return;
    lessonHand = LessonHand::create(centre(from), centre(to), tile->getSpriteFrameName());
    if (lessonHand) tileMatrix->addChild(lessonHand, kHandZ, "lesson_hand");
}

void GameLayer::dropLessonHand() {
    if (!lessonHand) return;
    lessonHand->removeFromParent();
    lessonHand = nullptr;
}

void GameLayer::placeLessonLine() {
    if (!lessonLine || !boardBg) return;
    const Vec2 c = boardBg->getPosition();
    const float half = boardBg->getContentSize().height * boardBg->getScaleY() * 0.5f;
    lessonLine->setPosition(Vec2(c.x, c.y - half - kLineGap));
}

void GameLayer::noteLessonFinished() {
    if (curGameStage == 0 && curLevel == kTaughtLevels) XRDataUser::setLessonDone(true);
}
