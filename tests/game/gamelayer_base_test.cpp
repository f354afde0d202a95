// The screen base: showing, hiding and building from the layout root.
#include "board_fixture.h"

#include "game/screens/BRIXLayerBase.h"

using namespace tw;
using boardtest::Stage;

namespace {

class CountingScreen : public BRIXLayerBase {
  public:
    void initial() override {
        ++built;
        rootSeen = rootNode;
    }
    int built = 0;
    Node* rootSeen = nullptr;
};

TEST_F(Stage, ScreensShowCentredAndHideOutsideTheWindow) {
    CountingScreen screen;
    Node* root = Node::create();
    root->setContentSize(Size(720, 1280));
    root->setIgnoreAnchorPointForPosition(true);
    scene->addChild(root);
    screen.registerLayer(root);
    EXPECT_EQ(screen.built, 1);
    EXPECT_EQ(screen.rootSeen, root);
    EXPECT_FALSE(screen.isActive());

    screen.enter();
    EXPECT_TRUE(screen.isActive());
    EXPECT_FALSE(root->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(root->getPosition(), Vec2(360, 640));
    EXPECT_EQ(root->convertToWorldSpace(Vec2::ZERO), Vec2::ZERO);

    screen.exit();
    EXPECT_FALSE(screen.isActive());
    EXPECT_EQ(root->getPosition(), Vec2(1440, -1280));
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getParent(), scene);
    screen.exit(); // hiding a hidden screen leaves it where it is
    EXPECT_EQ(root->getPosition(), Vec2(1440, -1280));
}

TEST_F(Stage, AScreenWithoutARootIgnoresEnterAndExit) {
    CountingScreen screen;
    screen.registerLayer(nullptr);
    EXPECT_EQ(screen.built, 1);
    screen.enter();
    EXPECT_FALSE(screen.isActive());
    screen.exit();
    EXPECT_FALSE(screen.isActive());
    screen.onTouchBegin(Vec2(1, 1)); // the base hooks do nothing
}

} // namespace
