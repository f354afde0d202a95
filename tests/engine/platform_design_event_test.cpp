// The view tells the game when the design size changes, and only then.
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

class EventView : public GLView {};

TEST(DesignSizeEvent, SentOnceForEachRealChangeOfTheDirectorsView) {
    Director* director = Director::getInstance();
    int heard = 0;
    auto* listener =
        EventListenerCustom::create(kEventDesignSizeChanged, [&](EventCustom*) { ++heard; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    auto* view = new EventView();
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    view->release();

    view->setDesignResolutionSize(720, 1560, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(heard, 1);
    view->setDesignResolutionSize(720, 1560, ResolutionPolicy::SHOW_ALL); // the same size
    view->setFrameSize(1080, 2340); // show-all keeps the design size
    EXPECT_EQ(heard, 1);
    // Fixed width takes the height from the frame: still 720 x 1560, so no news.
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(heard, 1);
    view->setFrameSize(1080, 1620); // now 720 x 1080
    EXPECT_EQ(heard, 2);

    auto* other = new EventView(); // not on screen: nothing to lay out again
    other->setFrameSize(100, 100);
    other->setDesignResolutionSize(50, 50, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(heard, 2);
    other->release();

    director->getEventDispatcher()->removeEventListener(listener);
    director->setOpenGLView(nullptr);
}

} // namespace
