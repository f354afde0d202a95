#include "game/app/StatsStateDump.h"

#include "engine/base/StateProviders.h"
#include "engine/ui/Text.h"
#include "game/app/BRIXBaseScene.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/GameLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/OverLayer.h"
#include "game/screens/StatsLayer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace statsstate {

namespace {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeWorld(Writer& w, const playerstats::WorldTally& t) {
    w.StartObject();
    w.Key("levels");
    w.Int(t.levels);
    w.Key("done");
    w.Int(t.done);
    w.Key("stars");
    w.Int(t.stars);
    w.Key("withinTarget");
    w.Int(t.withinTarget);
    w.EndObject();
}

void writeTally(Writer& w, const char* key, const playerstats::Tally& t) {
    w.Key(key);
    w.StartObject();
    w.Key("worlds");
    w.StartArray();
    for (const playerstats::WorldTally& world : t.worlds)
        writeWorld(w, world);
    w.EndArray();
    w.Key("total");
    writeWorld(w, t.total);
    w.Key("slides");
    w.Int(t.slides);
    w.Key("hintsBought");
    w.Int(t.hintsBought);
    w.EndObject();
}

void writeColour(Writer& w, const tw::Color3B& c) {
    w.StartArray();
    w.Int(c.r);
    w.Int(c.g);
    w.Int(c.b);
    w.EndArray();
}

void writeLook(Writer& w, const char* key, const WorldLook* look) {
    w.Key(key);
    if (!look) {
        w.Null();
        return;
    }
    const worldlook::Palette* p = worldlook::palette(look->getWorld());
    w.StartObject();
    w.Key("world");
    w.Int(look->getWorld());
    w.Key("name");
    if (p)
        w.String(p->name);
    else
        w.Null();
    w.Key("backdrop");
    writeColour(w, look->getBackdropTint());
    w.Key("header");
    writeColour(w, look->getHeaderTint());
    w.Key("wash");
    w.Bool(look->isWashShown());
    w.EndObject();
}

void writeScore(Writer& w, const OverLayer* over) {
    w.Key("score");
    if (!over || !over->getScore().isShown()) {
        w.Null();
        return;
    }
    const playerstats::PlayScore& s = over->getScore().getScore();
    w.StartObject();
    w.Key("moves");
    w.Int(s.moves);
    w.Key("target");
    w.Int(s.target);
    w.Key("best");
    w.Int(s.best);
    w.Key("newBest");
    w.Bool(s.newBest);
    w.Key("withinTarget");
    w.Bool(s.withinTarget);
    w.Key("mark");
    w.String(OverScore::markFor(s));
    w.EndObject();
}

} // namespace

std::string toJson(const BRIXBaseScene* scene) {
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    writeTally(w, "saved", playerstats::read(BRIXLvData::getInstance()->getTargetVec()));
    if (scene) {
        const StatsLayer* stats = scene->screen<StatsLayer>();
        if (stats) writeTally(w, "shown", stats->getShown());
        writeScore(w, scene->screen<OverLayer>());
        const LevelLayer* level = scene->screen<LevelLayer>();
        writeLook(w, "levelLook", level ? &level->getWorldLook() : nullptr);
        const GameLayer* game = scene->screen<GameLayer>();
        writeLook(w, "gameLook", game ? &game->getWorldLook() : nullptr);
    }
    w.EndObject();
    return out.GetString();
}

void install() {
    tw::setStateProvider("stats", [] { return toJson(BRIXBaseScene::current()); });
}

} // namespace statsstate
