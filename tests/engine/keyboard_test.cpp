// Keys from the platforms: what the browser's names map to, and which presses the game
// leaves to the platform.
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Keyboard.h"

#include <gtest/gtest.h>

using tw::KeyCode;
using tw::KeyPress;

namespace {

TEST(Keyboard, BrowserKeyNamesMapToTheGamesKeys) {
    struct Case {
        const char* dom;
        KeyCode code;
    } cases[] = {
        {"ArrowLeft", KeyCode::Left},
        {"ArrowDown", KeyCode::Down},
        {"Enter", KeyCode::Enter},
        {" ", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"Tab", KeyCode::Tab},
        {"Z", KeyCode::Z},
        {"y", KeyCode::Y},
        {"h", KeyCode::H},
        {"Esc", KeyCode::Other},
        {"F5", KeyCode::Other},
        {"", KeyCode::Other},
        {"Left", KeyCode::Other},
        {"x", KeyCode::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tw::keyCodeFromDom(c.dom), c.code) << "'" << c.dom << "'";
}

TEST(Keyboard, WithControlTheGameTakesOnlyUndoAndRedo) {
    struct Case {
        KeyPress press;
        bool taken;
    } cases[] = {
        {{KeyCode::Z, true, false}, true},       {{KeyCode::Z, true, true}, true},
        {{KeyCode::Y, true, false}, true},       {{KeyCode::H, true, false}, false},
        {{KeyCode::U, true, false}, false},      {{KeyCode::Tab, true, false}, false},
        {{KeyCode::H, false, false}, true},      {{KeyCode::Tab, false, true}, true},
        {{KeyCode::Other, false, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tw::gameTakes(c.press), c.taken)
            << int(c.press.code) << " ctrl " << c.press.ctrl << " shift " << c.press.shift;
    EXPECT_TRUE(tw::keyRepeats(KeyCode::Left));
    EXPECT_FALSE(tw::keyRepeats(KeyCode::Enter));
    EXPECT_FALSE(tw::keyRepeats(KeyCode::Z));
}

TEST(Keyboard, APressReachesItsListenersAsTheEventsUserData) {
    tw::EventDispatcher dispatcher;
    std::vector<KeyPress> got;
    auto* listener = tw::EventListenerCustom::create(tw::kKeyPressedEvent, [&](tw::EventCustom* e) {
        got.push_back(*static_cast<const KeyPress*>(e->getUserData()));
    });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    dispatcher.keyPressed({KeyCode::Up, false, false});
    dispatcher.keyPressed({KeyCode::Z, true, true});
    dispatcher.dispatchCustomEvent("something_else");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (KeyPress{KeyCode::Up, false, false}));
    EXPECT_EQ(got[1], (KeyPress{KeyCode::Z, true, true}));
}

} // namespace
