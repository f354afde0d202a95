#include "board_fixture.h"

#include "../support/ScratchFolder.h"

#include "engine/assets/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"

#include <cstdlib>
#include <sstream>

using namespace tw;
using namespace tw::core;

namespace boardtest {

namespace {

// A window-less view: only the design-resolution maths is needed.
class TestView : public GLView {};

const std::string& scratchFolder() {
    static const twtest::ScratchFolder scratch("tw_board_");
    static const std::string folder = (scratch.made() ? scratch.path() : "/tmp") + "/";
    return folder;
}

Node* named(Node* node, const char* name) {
    node->setName(name);
    return node;
}

Sprite* sizedSprite(const char* name, Size size) {
    Sprite* sprite = Sprite::create();
    sprite->setName(name);
    sprite->setContentSize(size);
    return sprite;
}

ui::Button* button(const char* name) {
    ui::Button* b = ui::Button::create();
    b->setName(name);
    b->setContentSize(Size(100, 100));
    return b;
}

} // namespace

std::vector<dataConfig> cellsFromRows(const Rows& rows) {
    tw::core::LevelRecord level;
    level.board = twtest::drawnBoard(rows);
    return tw::level::cellsOf(level);
}

Vec2 cellCentre(const TileMatrix* board, int i, int j) {
    return board->convertToWorldSpace(board->getPosByIndex(i, j));
}

Vec2 drag(TileMatrix* board, Vec2 from, const std::vector<Vec2>& steps, bool lift) {
    board->onTouchBegin(from);
    Vec2 p = from;
    for (const Vec2& step : steps) {
        p += step;
        board->onTouchMove(p);
    }
    if (lift) board->onTouchEnd(p);
    return p;
}

void slide(TileMatrix* board, int i, int j, EnumDirection d) {
    static const Vec2 offsets[4] = {{-41, 0}, {41, 0}, {0, 41}, {0, -41}};
    drag(board, cellCentre(board, i, j), {offsets[d]});
}

void Stage::SetUp() {
    logLines.clear();
    framesRun = 0;
    setLogSink([this](const std::string& line) { logLines.emplace_back(framesRun, line); });

    FileUtils::getInstance()->setWritablePath(scratchFolder());
    UserDefault::destroyInstance();
    UserDefault::getInstance()->clear();
    AudioPlayer::getInstance()->setSilent(true);
    AudioPlayer::getInstance()->clearPlayed();
    SoundManager::getInstance()->setSoundSwitch(true);

    Director* director = Director::getInstance();
    director->reset();
    auto* view = new TestView();
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    view->release();
    scene = Scene::create();
    director->runWithScene(scene);
    frames(1);

    gameRoot = makeGameLayout();
    scene->addChild(gameRoot);
    game = std::make_unique<GameLayer>();
    game->registerLayer(gameRoot);
    game->BRIXLayerBase::enter();
    AudioPlayer::getInstance()->clearPlayed();
    logLines.clear();
}

void Stage::TearDown() {
    game.reset();
    Director::getInstance()->reset();
    AutoreleasePool::getInstance()->clear();
    setLogSink(nullptr);
}

void Stage::frames(int n) {
    for (int k = 0; k < n; ++k) {
        ++framesRun; // what happens during frame k is stamped k
        Director::getInstance()->mainLoop(1.0f / 60);
    }
}

bool Stage::logged(const std::string& text) const {
    return loggedAt(text) >= 0;
}

int Stage::loggedAt(const std::string& text) const {
    for (const auto& [frame, line] : logLines)
        if (line.find(text) != std::string::npos) return frame;
    return -1;
}

int Stage::effectCount(const std::string& file) const {
    const auto& played = AudioPlayer::getInstance()->played();
    return int(std::count(played.begin(), played.end(), "effect:" + file));
}

TileMatrix* Stage::makeBoard(const Rows& rows, std::vector<pathConfig> path) {
    TileMatrix* board = TileMatrix::create(game.get(), cellsFromRows(rows), std::move(path));
    if (board) {
        // Off the origin, so the hit test's conversion into board space is exercised.
        board->setPosition(Vec2(96, 904));
        gameRoot->addChild(board, 100);
    }
    return board;
}

Node* makeGameLayout(Vec2 boardCentre, float boardSize) {
    Node* root = named(Node::create(), "GameLayer");
    root->setContentSize(Size(720, 1280));
    root->addChild(sizedSprite("bg", Size(360, 640)));
    Sprite* board = sizedSprite("board", Size(boardSize, boardSize));
    board->setPosition(boardCentre);
    root->addChild(board);

    Sprite* header = sizedSprite("header", Size(720, 200));
    root->addChild(header);
    Node* point = named(Node::create(), "header_point");
    header->addChild(point);
    for (const char* name : {"num_move", "num_target", "num_best"})
        point->addChild(named(ui::Text::create(), name));
    Node* world = named(Node::create(), "header_world");
    header->addChild(world);
    world->addChild(named(ui::Text::create(), "txt_wolrd"));
    Node* level = named(Node::create(), "header_level");
    header->addChild(level);
    level->addChild(named(ui::Text::create(), "txt_level"));
    ui::Button* shop = button("btn_shop");
    header->addChild(shop);
    shop->addChild(named(ui::TextAtlas::create(), "dm_num"));
    for (const char* name : {"star1", "star2", "star3"})
        header->addChild(sizedSprite(name, Size(60, 60)));

    Node* footer = sizedSprite("footer", Size(720, 200));
    root->addChild(footer);
    for (const char* name : {"btn_pause", "btn_hitn", "btn_replay", "btn_undo", "btn_undonext"})
        footer->addChild(button(name));
    return root;
}

} // namespace boardtest
