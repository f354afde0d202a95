#include "game/app/DailyStateDump.h"

#include "engine/base/StateProviders.h"
#include "game/app/BRIXBaseScene.h"
#include "game/screens/DailyLayer.h"
#include "game/screens/EndlessLayer.h"
#include "game/services/LocalDate.h"
#include "game/services/MadePuzzles.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace dailystate {

std::string toJson(const BRIXBaseScene* scene) {
    using namespace tw::core;
    const DailyLayer* daily = scene ? scene->screen<DailyLayer>() : nullptr;
    const EndlessLayer* endless = scene ? scene->screen<EndlessLayer>() : nullptr;
    if (!daily) return "null";
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    // The record as saved now, and the date as the clock says now (the screen's own may lag
    // until it looks again).
    const daily::SolvedDays solved = MadePuzzles::solvedDays();
    const gen::CivilDate today = LocalDate::today();
    w.StartObject();
    w.Key("today");
    w.String(gen::formatDate(today).c_str());
    w.Key("shown");
    w.String(gen::formatDate(daily->getToday()).c_str());
    w.Key("month");
    w.StartArray();
    w.Int(daily->getShownYear());
    w.Int(daily->getShownMonth());
    w.EndArray();
    w.Key("streak");
    w.Int(solved.streak(today));
    w.Key("longest");
    w.Int(solved.longestStreak());
    w.Key("solved");
    w.StartObject();
    for (const auto& [day, r] : solved.days) {
        w.Key(gen::formatDate(gen::dateOfDay(day)).c_str());
        w.StartArray();
        w.Int(r.moves);
        w.Int(r.target);
        w.EndArray();
    }
    w.EndObject();
    w.Key("endless");
    w.StartObject();
    w.Key("begun");
    w.Int(MadePuzzles::endlessBegun());
    w.Key("solved");
    w.Int(MadePuzzles::endlessSolved());
    w.Key("lastCode");
    w.String(endless ? endless->getLastCode().c_str() : "");
    w.EndObject();
    w.EndObject();
    return out.GetString();
}

void install() {
    tw::setStateProvider("daily", [] { return toJson(BRIXBaseScene::current()); });
}

} // namespace dailystate
