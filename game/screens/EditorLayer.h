#pragma once

#include "game/core/share/BoardEdit.h"
#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

#include <array>
#include <string>
#include <vector>

class HomeLayer;
class GameLayer;

// The board editor: a 4 x 4 board built tile by tile (a tap cycles a cell's tile, TURN or
// Space turns the selected one, a long press or FIX or H fixes or frees it, undo takes an
// edit back), the solver's verdict under it at once, and the player's own boards below.
// Only a board the solver proves can be played or shared.
class EditorLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void exit() override;
    void initial() override;
    bool onKey(const tw::KeyPress& press) override;

    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void regGameLayer(GameLayer* layer) { gameLayer = layer; }

    // For the state dump.
    const tw::core::share::BoardEdit& getEdit() const { return edit; }
    const tw::core::share::Assessment& getAssessment() const { return verdict; }
    int getSelected() const { return selected; }
    bool isCursorShown() const { return cursorMark != nullptr; }
    const std::vector<std::string>& getMyBoards() const { return myBoards; }
    int getPage() const { return page; }
    const std::string& getShared() const { return shared; }

  protected:
    void layoutToWindow() override;

  private:
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    void onCellTouch(int cell, screen::TouchType type);
    void buildCells();
    // After every edit: the cells' pictures, the solver's verdict, the buttons it allows.
    void refresh();
    void showCell(int cell);
    void showVerdict();
    void select(int cell);
    void placeCursor();
    void play();
    void share();
    void save();
    void open(int index);
    // The saved list (EditorBoards.cpp).
    void loadMyBoards();
    void storeMyBoards();
    void showMyBoards();

    screen::WindowFit fit;
    HomeLayer* homeLayer = nullptr;
    GameLayer* gameLayer = nullptr;
    tw::core::share::BoardEdit edit;
    tw::core::share::Assessment verdict;
    int selected = 0;
    bool holdFired = false; // the long press has fixed or freed the cell under the finger
    std::string shared;     // the code last shared from here, shown under the buttons
    std::vector<std::string> myBoards;
    int page = 0; // of the player's boards, five to a page

    tw::Node* board = nullptr;
    std::array<tw::ui::Button*, 16> cells{};
    tw::Sprite* cursorMark = nullptr; // on the board; made at the first arrow key
    tw::Node* verdictLabel = nullptr;
    tw::Node* detailLabel = nullptr;
    tw::Node* codeLabel = nullptr;
    tw::Node* mineLabel = nullptr;
    tw::Node* itemsNode = nullptr;
    tw::ui::Button* playButton = nullptr;
    tw::ui::Button* shareButton = nullptr;
    tw::ui::Button* saveButton = nullptr;
    tw::ui::Button* undoButton = nullptr;
    tw::ui::Button* prevButton = nullptr;
    tw::ui::Button* nextButton = nullptr;
    std::vector<tw::ui::Button*> items; // the page's boards
};
