#include "game/app/ScreenTable.h"

#include "game/app/ScreenSpeech.h"

#include "game/screens/DailyLayer.h"
#include "game/screens/EditorLayer.h"
#include "game/screens/EndlessLayer.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/OverLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/SettingsLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/StageLayer.h"
#include "game/screens/StatsLayer.h"

#include <algorithm>
#include <array>

namespace {

template <class T> BRIXLayerBase* makeScreen() {
    return new T();
}

template <class T> T* as(BRIXLayerBase* self) {
    return static_cast<T*>(self);
}

void linkHome(const ScreenSet&, BRIXLayerBase*) {}

void linkStage(const ScreenSet& made, BRIXLayerBase* self) {
    auto* stage = as<StageLayer>(self);
    HomeLayer* home = made.find<HomeLayer>();
    home->regStageLayer(stage);
    stage->regHomeLayer(home);
}

void linkLevel(const ScreenSet& made, BRIXLayerBase* self) {
    auto* level = as<LevelLayer>(self);
    StageLayer* stage = made.find<StageLayer>();
    level->regStageLayer(stage);
    stage->regLevelLayer(level);
}

void linkGame(const ScreenSet& made, BRIXLayerBase* self) {
    auto* game = as<GameLayer>(self);
    LevelLayer* level = made.find<LevelLayer>();
    game->regLevelLayer(level);
    level->regGameLayer(game);
    made.find<HomeLayer>()->regGameLayer(game); // home's offer to continue a kept board
}

void linkShop(const ScreenSet& made, BRIXLayerBase* self) {
    auto* shop = as<ShopLayer>(self);
    made.find<HomeLayer>()->regShopLayer(shop);
    made.find<StageLayer>()->regShopLayer(shop);
    made.find<LevelLayer>()->regShopLayer(shop);
    made.find<GameLayer>()->regShopLayer(shop);
}

void linkPause(const ScreenSet& made, BRIXLayerBase* self) {
    auto* pause = as<PauseLayer>(self);
    GameLayer* game = made.find<GameLayer>();
    game->regPauseLayer(pause);
    pause->regGameLayer(game);
    pause->regLevelLayer(made.find<LevelLayer>());
    pause->regHomeLayer(made.find<HomeLayer>());
}

void linkOver(const ScreenSet& made, BRIXLayerBase* self) {
    auto* over = as<OverLayer>(self);
    GameLayer* game = made.find<GameLayer>();
    game->regOverLayer(over);
    over->regGameLayer(game);
    over->regLevelLayer(made.find<LevelLayer>());
    over->regHomeLayer(made.find<HomeLayer>());
}

void linkEditor(const ScreenSet& made, BRIXLayerBase* self) {
    auto* editor = as<EditorLayer>(self);
    HomeLayer* home = made.find<HomeLayer>();
    home->regEditorLayer(editor);
    editor->regHomeLayer(home);
    editor->regGameLayer(made.find<GameLayer>());
}

void linkSettings(const ScreenSet& made, BRIXLayerBase* self) {
    auto* settings = as<SettingsLayer>(self);
    HomeLayer* home = made.find<HomeLayer>();
    PauseLayer* pause = made.find<PauseLayer>();
    home->regSettingsLayer(settings);
    pause->regSettingsLayer(settings);
    settings->regHomeLayer(home);
    settings->regPauseLayer(pause);
    settings->regGameLayer(made.find<GameLayer>());
}

void linkDaily(const ScreenSet& made, BRIXLayerBase* self) {
    auto* daily = as<DailyLayer>(self);
    HomeLayer* home = made.find<HomeLayer>();
    home->regDailyLayer(daily);
    daily->regHomeLayer(home);
    daily->regGameLayer(made.find<GameLayer>());
}

void linkEndless(const ScreenSet& made, BRIXLayerBase* self) {
    auto* endless = as<EndlessLayer>(self);
    HomeLayer* home = made.find<HomeLayer>();
    DailyLayer* daily = made.find<DailyLayer>();
    home->regEndlessLayer(endless);
    daily->regEndlessLayer(endless);
    endless->regHomeLayer(home);
    endless->regDailyLayer(daily);
    endless->regGameLayer(made.find<GameLayer>());
}

void linkStats(const ScreenSet& made, BRIXLayerBase* self) {
    auto* stats = as<StatsLayer>(self);
    made.find<StageLayer>()->regStatsLayer(stats);
    made.find<SettingsLayer>()->regStatsLayer(stats);
}

// Keys: the statistics first (they cover whichever screen opened them), then the dialogs
// (level complete, shop, pause), then the game screen, which stays shown under a list screen
// sliding away, then the lists and home. Settings cover the pause dialog they are opened
// over, and hear keys before it.
constexpr std::array<ScreenRow, 12> kScreens = {{
    {"home", "HomeLayer.csb", 0, 8, true, makeScreen<HomeLayer>, linkHome},
    {"stage", "StageLayer.csb", 3, 7, false, makeScreen<StageLayer>, linkStage},
    {"level", "LevelLayer.csb", 2, 6, false, makeScreen<LevelLayer>, linkLevel},
    {"game", "GameLayer.csb", 1, 5, false, makeScreen<GameLayer>, linkGame},
    {"shop", "ShopLayer_0.csb", 10, 2, false, makeScreen<ShopLayer>, linkShop},
    {"pause", "PauseLayer.csb", 11, 4, false, makeScreen<PauseLayer>, linkPause},
    {"over", "OverLayer.csb", 12, 1, false, makeScreen<OverLayer>, linkOver},
    {"editor", "EditorLayer.csb", 4, 9, false, makeScreen<EditorLayer>, linkEditor},
    {"settings", "SettingsLayer.csb", 13, 3, false, makeScreen<SettingsLayer>, linkSettings},
    {"daily", "DailyLayer.csb", 4, 10, false, makeScreen<DailyLayer>, linkDaily},
    {"endless", "EndlessLayer.csb", 4, 11, false, makeScreen<EndlessLayer>, linkEndless},
    // Over whichever screen opened it, the settings' too.
    {"stats", "StatsLayer.csb", 14, 0, false, makeScreen<StatsLayer>, linkStats},
}};

} // namespace

std::span<const ScreenRow> screenTable() {
    return kScreens;
}

ScreenSet::ScreenSet() : roots(kScreens.size(), nullptr), layers(kScreens.size(), nullptr) {
    screenspeech::listen(*this);
}

ScreenSet::~ScreenSet() {
    screenspeech::stop(*this);
    clear();
}

void ScreenSet::make(size_t row) {
    const ScreenRow& r = kScreens[row];
    BRIXLayerBase* layer = r.make();
    layers[row] = layer;
    layer->registerLayer(roots[row]);
    r.link(*this, layer);
    if (r.enteredAtStart)
        layer->enter();
    else
        layer->exit();
}

BRIXLayerBase* ScreenSet::topShown() const {
    BRIXLayerBase* top = nullptr;
    int best = 0;
    for (size_t row = 0; row < kScreens.size(); ++row) {
        BRIXLayerBase* layer = layers[row];
        if (!layer || !layer->isActive()) continue;
        if (!top || kScreens[row].keyOrder < best) {
            top = layer;
            best = kScreens[row].keyOrder;
        }
    }
    return top;
}

void ScreenSet::clear() {
    for (BRIXLayerBase*& layer : layers) {
        delete layer;
        layer = nullptr;
    }
}
