// The board editor's screen: its cells, its buttons and the solver's verdict. The editing
// itself is the core's BoardEdit; the keys are in EditorLayerKeys.cpp, the saved list in
// EditorBoards.cpp.
#include "game/screens/EditorLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/TileSprite.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/services/PuzzleShare.h"
#include "game/services/SoundManager.h"

#include <string>

using namespace tw;
using namespace tw::core;
using namespace tw::core::share;

namespace {
// initial gives these tags to the buttons and dealBtnClick acts on them; the list items in
// EditorBoards.cpp use 7100 and up.
enum EditorTag {
    kBack = 7001,
    kTurn = 7002,
    kFix = 7003,
    kUndo = 7004,
    kPlay = 7005,
    kShare = 7006,
    kSave = 7007,
    kPrev = 7008,
    kNext = 7009,
};
constexpr float kHoldSeconds = 0.5f; // a press this long fixes or frees instead of cycling
constexpr float kBoardInset = 30.0f; // the board picture's margin around its grid
const char* const kHoldKey = "editorHold";
const Color3B kFixedEndTint{190, 190, 205}; // a fixed start or goal: no picture of its own

// Does nothing for a missing label or a node that is not a text.
void setText(Node* label, const std::string& s) {
    if (auto* text = dynamic_cast<ui::Text*>(label)) text->setString(s);
}
} // namespace

// Needs the loaded scene in rootNode. The board node must be found before buildCells, which puts
// the cell buttons into it.
void EditorLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* back = screen::wireButton(rootNode, "btn_back", kBack, handler);
    screen::wireButton(rootNode, "turn/btn_turn", kTurn, handler);
    screen::wireButton(rootNode, "fix/btn_fix", kFix, handler);
    undoButton = screen::wireButton(rootNode, "btn_undo", kUndo, handler);
    playButton = screen::wireButton(rootNode, "play/btn_play", kPlay, handler);
    shareButton = screen::wireButton(rootNode, "share/btn_share", kShare, handler);
    saveButton = screen::wireButton(rootNode, "save/btn_save", kSave, handler);
    prevButton = screen::wireButton(rootNode, "btn_prev", kPrev, handler);
    nextButton = screen::wireButton(rootNode, "btn_next", kNext, handler);
    board = screen::find(rootNode, "board");
    verdictLabel = screen::find(rootNode, "txt_verdict");
    detailLabel = screen::find(rootNode, "txt_detail");
    codeLabel = screen::find(rootNode, "txt_code");
    mineLabel = screen::find(rootNode, "txt_mine");
    itemsNode = screen::find(rootNode, "my_boards");
    screen::pinTopBar(fit, rootNode, back, nullptr);
    buildCells();
    layoutToWindow();
}

void EditorLayer::layoutToWindow() {
    fit.apply(rootNode);
}

void EditorLayer::enter() {
    BRIXLayerBase::enter();
    // The list is loaded first because refresh ends by showing it. The board being edited is not
    // reset here.
    loadMyBoards();
    refresh();
}

void EditorLayer::exit() {
    // A hold still waiting would otherwise fire after the screen is closed and change a cell.
    if (rootNode) rootNode->unschedule(kHoldKey);
    BRIXLayerBase::exit();
}

// Makes one button for each cell, once; later changes only swap its picture and tint. A cell whose
// button could not be made is skipped, which is why showCell and placeCursor test for null.
void EditorLayer::buildCells() {
    if (!board) return;
    const float side = TileSprite::getTileWidth();
    const float top = board->getContentSize().height - kBoardInset;
    for (int cell = 0; cell < kCellCount; ++cell) {
        auto* b = ui::Button::create(TileSprite::pictureOf(edit.board().cells[size_t(cell)]));
        if (!b) continue;
        b->setName("cell" + std::to_string(cell));
        // Rows count from the top while y grows upwards, so the row is subtracted from the top
        // edge. The half puts the button's centre in the middle of its cell: the first cell lies
        // half a side in from the 30 point margin, both ways.
        b->setPosition(Vec2(kBoardInset + (cellColumn(cell) + 0.5f) * side,
                            top - (cellRow(cell) + 0.5f) * side));
        b->addTouchEventListener(
            [this, cell](Ref*, screen::TouchType type) { onCellTouch(cell, type); });
        board->addChild(b);
        cells[size_t(cell)] = b;
    }
}

// One press either cycles the cell on release or, held for half a second, fixes or frees it.
// holdFired carries from the timer to the release which of the two has happened.
void EditorLayer::onCellTouch(int cell, screen::TouchType type) {
    switch (type) {
    case screen::TouchType::BEGAN:
        SoundManager::getInstance()->playSound("button.mp3");
        select(cell);
        // Cleared at each press, or one long hold would make every later tap do nothing.
        holdFired = false;
        rootNode->scheduleOnce(
            [this, cell](float) {
                // Set even when toggleFixed changes nothing, so a long press never cycles the cell
                // on release as well.
                holdFired = true;
                if (edit.toggleFixed(cell)) refresh();
            },
            kHoldSeconds, kHoldKey);
        break;
    case screen::TouchType::ENDED:
        // Stops the timer first, so a short tap cannot also fix the cell later.
        rootNode->unschedule(kHoldKey);
        if (!holdFired) {
            edit.cycle(cell);
            refresh();
        }
        break;
    case screen::TouchType::CANCELED:
        // A press called off before the hold fires changes no tile, though the cell stays
        // selected.
        rootNode->unschedule(kHoldKey);
        break;
    default:
        break;
    }
}

void EditorLayer::select(int cell) {
    // Refusing cells off the grid keeps `selected` usable as an index for placeCursor.
    if (!onGrid(cell)) return;
    selected = cell;
    placeCursor();
}

void EditorLayer::showCell(int cell) {
    ui::Button* b = cells[size_t(cell)];
    if (!b) return;
    const Cell& c = edit.board().cells[size_t(cell)];
    // An empty cell keeps its box, so it still takes taps and shows the focus ring, with no
    // picture in it: the board's tray shows through.
    b->loadTextureNormal(c.kind == TileNone ? "" : TileSprite::pictureOf(c));
    // Only a fixed start or goal is tinted. The others are set back to white, because the same
    // button may have shown a fixed end before.
    const bool end = c.kind == TileStart || c.kind == TileGoal;
    b->setColor(end && c.fixed ? kFixedEndTint : Color3B{255, 255, 255});
}

// Every change to the board has to end here: it redraws the cells, judges the board again, and
// then sets the buttons and the list from the new verdict.
void EditorLayer::refresh() {
    for (int cell = 0; cell < kCellCount; ++cell)
        showCell(cell);
    // play, share and save use this stored verdict and do not judge the board again, so it must
    // match what is on the grid.
    verdict = assess(edit.board());
    showVerdict();
    if (undoButton) undoButton->setBright(edit.canUndo());
    // Dimming is only a sign: play, share and save test the verdict themselves, and a refused
    // press shows its reason.
    if (playButton) playButton->setBright(verdict.solvable());
    if (shareButton) shareButton->setBright(verdict.solvable());
    // Saving asks for less than playing: a share code is enough, solvable or not.
    if (saveButton) saveButton->setBright(!verdict.code.empty());
    showMyBoards();
}

void EditorLayer::showVerdict() {
    // Both start empty, so a verdict without a detail line clears the one left by the board
    // before.
    std::string title, detail;
    switch (verdict.verdict) {
    case Verdict::Solvable:
        title = "Solvable in " + std::to_string(verdict.slides) +
                (verdict.slides == 1 ? " slide" : " slides");
        detail = std::string(difficultyName(verdict.difficulty)) + ", " +
                 std::to_string(verdict.boardsSearched) + " boards searched";
        // Turns the first letter into a capital by its distance from 'a': 'm' is 12 further on,
        // and 'A' + 12 is 'M'. This relies on difficulty names starting with a small letter from a
        // to z.
        detail[0] = char(detail[0] - 'a' + 'A');
        break;
    case Verdict::NotPlayable:
        title = "Needs one start and one goal";
        break;
    case Verdict::AlreadyJoined:
        title = "Already joined";
        detail = "Nothing to solve: move a tile off the track";
        break;
    case Verdict::Unsolvable:
        title = "Unsolvable";
        detail = "No slides join the track";
        break;
    case Verdict::BeyondCap:
        title = "Beyond the search's cap";
        detail = "Too far from solved to prove";
        break;
    }
    // Written at every refresh, so a refusal message from play, share or save lasts only until the
    // next change.
    setText(verdictLabel, title);
    setText(detailLabel, detail);
}

void EditorLayer::placeCursor() {
    // There may be no cursor mark to move; the selection itself is kept all the same.
    if (!cursorMark) return;
    if (ui::Button* b = cells[size_t(selected)]) cursorMark->setPosition(b->getPosition());
}

void EditorLayer::play() {
    // Tested here because a press can arrive while the button is dimmed.
    if (!verdict.solvable()) {
        log("editor: play refused: %s", verdict.message.c_str());
        setText(detailLabel, "Only a solvable board can be played");
        return;
    }
    // Checked before exit, so the editor is not closed with no game screen to follow it.
    if (!gameLayer) return;
    exit();
    gameLayer->enterPuzzle(verdict.record, verdict.code);
}

void EditorLayer::share() {
    if (!verdict.solvable()) {
        log("editor: share refused: %s", verdict.message.c_str());
        setText(detailLabel, "Only a solvable board can be shared");
        return;
    }
    PuzzleShare::share(verdict.code);
    // Remembers the code that was sent, which stays the same while the board is edited further.
    // Sharing does not add the board to the saved list.
    shared = verdict.code;
    setText(codeLabel, "Shared: " + shared);
}

void EditorLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    switch (screen::pressedTag(sender, type)) {
    case kBack:
        exit();
        if (homeLayer) homeLayer->enter();
        break;
    case kTurn:
        // turn, toggleFixed and undo report whether anything changed; when nothing did, the redraw
        // and the new search are spared.
        if (edit.turn(selected)) refresh();
        break;
    case kFix:
        if (edit.toggleFixed(selected)) refresh();
        break;
    case kUndo:
        if (edit.undo()) refresh();
        break;
    case kPlay:
        play();
        break;
    case kShare:
        share();
        break;
    case kSave:
        save();
        break;
    case kPrev:
        // Stops at the first page; the list is drawn again either way.
        if (page > 0) --page;
        showMyBoards();
        break;
    case kNext:
        // The 5 is the page size and must match kPerPage in EditorBoards.cpp. With 11 boards, page
        // 1 may go on, since 10 < 11, and page 2 may not, since 15 is past the end.
        if ((page + 1) * 5 < int(myBoards.size())) ++page;
        showMyBoards();
        break;
    default:
        break;
    }
}
