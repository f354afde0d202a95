// The editor's list of the player's own boards: share codes under the saved key "myBoards",
// newest first, shown five to a page as numbered items; an item reopens its board.
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/share/MyBoards.h"
#include "game/core/share/ShareCode.h"
#include "game/screens/EditorLayer.h"

#include <string>

using namespace tw;
using namespace tw::core::share;

namespace {
const char* const kMyBoardsKey = "myBoards";
constexpr int kPerPage = 5;
// Items take 7100 to 7104, apart from the 7001 to 7009 of the editor's other buttons.
constexpr int kItemTag = 7100;
constexpr float kItemScale = 0.7f;
constexpr float kItemStep = 94.0f;
constexpr float kFirstItemX = 172.0f;
} // namespace

// The list in memory is replaced by whatever the reader returns, damaged or not, and the page goes
// back to the first because the old one may no longer exist.
void EditorLayer::loadMyBoards() {
    const std::string text = UserDefault::getInstance()->getStringForKey(kMyBoardsKey);
    MyBoardsRead read = readMyBoards(text);
    if (!read.ok) log("editor: saved boards are damaged, read as none: %s", read.message.c_str());
    myBoards = std::move(read.codes);
    page = 0;
}

// Writes the whole list over the stored one, so myBoards must be up to date before the call.
void EditorLayer::storeMyBoards() {
    UserDefault::getInstance()->setStringForKey(kMyBoardsKey, writeMyBoards(myBoards));
}

void EditorLayer::save() {
    // Judges by the share code, not by solvability, so an unsolvable board can still be kept as
    // work in progress. The verdict is the one from the last refresh.
    if (verdict.code.empty()) {
        log("editor: save refused: %s", verdict.message.c_str());
        if (auto* t = dynamic_cast<ui::Text*>(detailLabel))
            t->setString("A board needs one start and one goal to be kept");
        return;
    }
    // The order matters: the list is changed, then stored, then shown from its first page, where
    // the newest boards are.
    keepMyBoard(myBoards, verdict.code);
    storeMyBoards();
    page = 0;
    if (auto* t = dynamic_cast<ui::Text*>(codeLabel)) t->setString("Kept: " + verdict.code);
    showMyBoards();
}

void EditorLayer::open(int index) {
    // The index counts through the whole list, not the page; one outside it is ignored.
    if (index < 0 || index >= int(myBoards.size())) return;
    const Decoded d = decode(myBoards[size_t(index)]);
    if (!d.ok()) return; // the list was read whole, so every code decodes
    edit.load(d.board);
    // Loading changes only the board, so the cells, the verdict and the buttons have to be brought
    // in line with it.
    refresh();
}

// Makes the five item buttons once and afterwards only renumbers, shows or hides them, so turning
// a page creates nothing new.
void EditorLayer::showMyBoards() {
    if (!itemsNode) return;
    // Rounds up: 11 boards give (11 + 4) / 5 = 3 pages, and none give 0.
    const int pages = (int(myBoards.size()) + kPerPage - 1) / kPerPage;
    // Pulls the page back when the list has become shorter; an empty list uses page 0.
    if (page >= pages) page = pages > 0 ? pages - 1 : 0;
    // Continues from the items already made, so a call that stopped halfway is completed by the
    // next.
    while (int(items.size()) < kPerPage) {
        const int slot = int(items.size());
        // The scale sits on a holder, since a press sets the button's own scale.
        Node* holder = Node::create();
        auto* item = ui::Button::create("ui/level_item.png");
        // Leaves before the loop further down, which counts on all five items being there.
        if (!holder || !item) return;
        holder->setName("board" + std::to_string(slot + 1));
        holder->setScale(kItemScale);
        holder->setPosition(Vec2(kFirstItemX + slot * kItemStep, 0));
        item->setName("btn_board");
        item->setTag(kItemTag + slot);
        item->addTouchEventListener([this, slot](Ref* sender, screen::TouchType type) {
            // The slot is fixed but the page is read at the press, so one button serves every
            // page: slot 3 on page 2 opens index 13.
            if (screen::pressedTag(sender, type) >= 0) open(page * kPerPage + slot);
        });
        if (auto* number = ui::Text::create("1", "fonts/LeagueSpartan-Bold.otf", 54)) {
            number->setName("txt_number");
            number->enableShadow(Color4B{0, 0, 0, 120}, Vec2(0, -3));
            const Size s = item->getContentSize();
            number->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
            item->addChild(number);
        }
        holder->addChild(item);
        itemsNode->addChild(holder);
        items.push_back(item);
    }
    for (int slot = 0; slot < kPerPage; ++slot) {
        const int index = page * kPerPage + slot;
        ui::Button* item = items[size_t(slot)];
        // The holder is hidden, and the button with it, when the page has no board for this slot.
        // Numbers count from 1, so slot 0 on page 1 shows 6.
        item->getParent()->setVisible(index < int(myBoards.size()));
        if (auto* t = dynamic_cast<ui::Text*>(item->getChildByName("txt_number")))
            t->setString(std::to_string(index + 1));
    }
    screen::setVisible(prevButton, page > 0);
    // With no boards pages is 0, so the test fails and the button is hidden.
    screen::setVisible(nextButton, page + 1 < pages);
    if (auto* t = dynamic_cast<ui::Text*>(mineLabel))
        t->setString(myBoards.empty() ? "MY BOARDS: none kept yet"
                                      : "MY BOARDS: " + std::to_string(myBoards.size()));
}
