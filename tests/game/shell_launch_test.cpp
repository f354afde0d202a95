#include "engine/assets/FileUtils.h"
#include "engine/base/AppIdentity.h"
#include "engine/storage/KvStore.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/BRIXBaseScene.h"
#include "game/app/GameApp.h"
#include "game/app/HelloWorld.h"
#include "game/level/BRIXLvData.h"
#include "game/services/XRDataUser.h"
#include "shell_support.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// The whole start-up on an offscreen surface, with the shipped assets and a fresh store.
class Launch : public shelltest::FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        tw::FileUtils* files = tw::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        savedPaths = files->getSearchPaths();
        files->setDefaultResourceRootPath(std::string(TW_ASSETS_DIR) + "/");
        files->setSearchPaths({});
        BRIXLvData::getInstance()->clear();
        host = std::make_unique<tw::HeadlessHost>(540, 960);
        ASSERT_TRUE(host->ok());
    }
    void TearDown() override {
        tw::Director::getInstance()->reset();
        host.reset();
        BRIXLvData::getInstance()->clear();
        tw::FileUtils::getInstance()->setSearchPaths(savedPaths);
        tw::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
        FreshStore::TearDown();
    }
    std::unique_ptr<tw::HeadlessHost> host;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(Launch, FromLaunchToTheMainScene) {
    GameApp app;
    tw::Director* director = tw::Director::getInstance();
    director->setDisplayStats(true);
    ASSERT_TRUE(host->launch(app));

    tw::GLContextAttrs attrs = tw::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    tw::GLView* view = director->getOpenGLView();
    EXPECT_EQ(view->getResolutionPolicy(), tw::ResolutionPolicy::SHOW_ALL);
    EXPECT_NEAR(view->getDesignResolutionSize().width, 720, 0.01);
    EXPECT_NEAR(view->getDesignResolutionSize().height, 1280, 0.01);

    // The loading scene: one empty layer, and the search folders in front, "sound" first.
    tw::Scene* loading = director->getRunningScene();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<HelloWorld*>(loading->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    const std::vector<std::string>& paths = tw::FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 5u);
    const char* order[] = {"sound/", "guide/", "tile/", "res/", "ui/"};
    for (size_t k = 0; k < 5; ++k) {
        const std::string& p = paths[k];
        EXPECT_EQ(p.substr(p.size() - std::string(order[k]).size()), order[k]) << p;
    }
    EXPECT_EQ(XRDataUser::getGameCount(), 0); // nothing happens before the first tick

    host->step(2);
    EXPECT_NE(director->getRunningScene(), loading);
    EXPECT_NE(BRIXBaseScene::current(), nullptr);
    EXPECT_EQ(XRDataUser::getGameCount(), 1);
    EXPECT_TRUE(XRDataUser::isInGame());
    EXPECT_EQ(BRIXLvData::getInstance()->getLevelDataVec().size(), 350u);
    EXPECT_EQ(BRIXLvData::getInstance()->getTargetVec().size(), 350u);

    // Background stops the frame loop and nothing else; foreground restarts it.
    tw::Scene* main = director->getRunningScene();
    app.applicationDidEnterBackground();
    unsigned frames = director->getTotalFrames();
    host->step(5);
    EXPECT_EQ(director->getTotalFrames(), frames);
    app.applicationWillEnterForeground();
    host->step(1);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_EQ(director->getRunningScene(), main);
}

// Where the platform prepares the first screen on a worker (the desktop, while its renderer
// starts), the start runs there and then, and the loading scene's tick does not run it again.
TEST_F(Launch, PreparedFirstScreenStartsTheGameOnce) {
    GameApp app;
    tw::Director* director = tw::Director::getInstance();
    ASSERT_TRUE(host->launch(app));
    tw::Scene* loading = director->getRunningScene();
    std::thread worker([&app] { app.prepareFirstScreen(); });
    worker.join();
    EXPECT_EQ(XRDataUser::getGameCount(), 1);
    EXPECT_EQ(BRIXLvData::getInstance()->getLevelDataVec().size(), 350u);

    host->step(3);
    EXPECT_NE(director->getRunningScene(), loading);
    EXPECT_NE(BRIXBaseScene::current(), nullptr);
    EXPECT_EQ(XRDataUser::getGameCount(), 1);
}

// A broken level file never keeps the game from its main scene.
TEST_F(Launch, MissingLevelFileStillReachesTheMainScene) {
    const twtest::ScratchFolder scratch("tw_shell_nolevels_");
    ASSERT_TRUE(scratch.made());
    const std::string& pattern = scratch.path();
    // A resource root with every folder of the shipped assets but no lv.json.
    tw::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(pattern) + "/");
    for (const char* dir : {"ui", "res", "tile", "guide", "sound", "fonts"})
        std::filesystem::create_directory_symlink(std::string(TW_ASSETS_DIR) + "/" + dir,
                                                  std::string(pattern) + "/" + dir);
    shelltest::LogCapture log;
    GameApp app;
    ASSERT_TRUE(host->launch(app));
    host->step(2);
    EXPECT_NE(BRIXBaseScene::current(), nullptr);
    EXPECT_TRUE(BRIXLvData::getInstance()->getLevelDataVec().empty());
    EXPECT_EQ(log.count("GetParseError The document is empty."), 1);
}

// The start hook creates the application object once, however often the glue calls it.
TEST(StartHook, LogsAndCreatesOnce) {
    shelltest::LogCapture log;
    tilewend_main(nullptr, nullptr);
    int first = log.count("main: tilewend_main");
    EXPECT_LE(first, 1);
    tilewend_main(nullptr, nullptr);
    EXPECT_EQ(log.count("main: tilewend_main"), first);
}

// The start hook hands the game's identity to the engine, which names the save folder (and,
// in the browser, the storage items and the start-failure message) from it.
TEST(StartHook, HandsTheGamesIdentityToTheEngine) {
    tilewend_main(nullptr, nullptr);
    const tw::AppIdentity& id = tw::appIdentity();
    EXPECT_EQ(id.org, "vantor");
    EXPECT_EQ(id.app, "tilewend");
    EXPECT_EQ(id.storagePrefix, "tilewend/");
    EXPECT_EQ(id.name, "Tilewend");
    twtest::ScratchFolder home{"tw_identity_"};
    ASSERT_TRUE(home.made());
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    EXPECT_EQ(tw::platformUserDataFolder(), home.path() + "/vantor/tilewend/");
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
