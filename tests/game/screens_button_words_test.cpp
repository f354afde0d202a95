#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonWords.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// A button as the layouts make them: a picture with named children, labels among them.
struct Made {
    tw::ui::Button* button = nullptr;
    Made(const char* name, std::initializer_list<std::pair<const char*, const char*>> labels) {
        button = tw::ui::Button::create();
        button->retain();
        button->setName(name);
        for (const auto& [child, text] : labels) {
            tw::ui::Text* t = tw::ui::Text::create();
            t->setName(child);
            t->setString(text);
            button->addChild(t);
        }
    }
    ~Made() { button->release(); }
    tw::Node* add(const char* name, bool visible) {
        tw::Sprite* s = tw::Sprite::create();
        s->setName(name);
        s->setVisible(visible);
        button->addChild(s);
        return s;
    }
};

TEST(ButtonWords, MeaningThenWhatItsLabelsShow) {
    EXPECT_EQ(buttonWords(*Made("btn_play", {}).button), "Play");
    EXPECT_EQ(buttonWords(*Made("btn_shop", {{"dm_num", "20"}}).button), "Shop, 20 rubies");
    // A caption that repeats the words is said once.
    EXPECT_EQ(buttonWords(*Made("btn_shop", {{"txt_shop", "SHOP"}}).button), "Shop");
    EXPECT_EQ(buttonWords(*Made("btn_stage2", {{"lv_num", "12/90"}}).button),
              "World 2, Desert, 12 of 90 levels done");
    // Capitals laid over two lines read as words.
    EXPECT_EQ(buttonWords(*Made("btn_continue", {{"txt_level", "WORLD 1\n LEVEL 5"}}).button),
              "Continue, World 1 Level 5");
    // Without words of its own a button is named by its node.
    EXPECT_EQ(buttonWords(*Made("btn_reduced_motion", {}).button), "Reduced motion");
    // A hidden label is not read.
    Made hint("btn_hitn", {{"txt_cost", "5"}});
    EXPECT_EQ(buttonWords(*hint.button), "Hint, 5 rubies");
    hint.button->getChildren().front()->setVisible(false);
    EXPECT_EQ(buttonWords(*hint.button), "Hint");
}

TEST(ButtonWords, SwitchesAndLevelItems) {
    Made music("btn_music", {});
    tw::Node* tick = music.add("checkmark", true);
    EXPECT_EQ(buttonWords(*music.button), "Music, on");
    tick->setVisible(false);
    EXPECT_EQ(buttonWords(*music.button), "Music, off");

    Made item("btn_lv", {{"lv_num", "7"}});
    tw::Node* stars[3] = {item.add("star1", true), item.add("star2", true),
                          item.add("star3", false)};
    tw::Node* lock = item.add("level_locked", false);
    EXPECT_EQ(buttonWords(*item.button), "Level 7, 2 stars");
    stars[1]->setVisible(false);
    EXPECT_EQ(buttonWords(*item.button), "Level 7, 1 star");
    lock->setVisible(true);
    EXPECT_EQ(buttonWords(*item.button), "Level 7, locked");
}

} // namespace
