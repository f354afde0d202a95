#pragma once

#include <rapidjson/document.h>

#include <string>

namespace tw {
class Node;
}

namespace headless {

struct RunClock {
    unsigned frames = 0;    // frames run so far
    double wallSeconds = 0; // the wall clock the game reads
};

// The state a script can print ("state") and check ("expect"):
//   frames, time (virtual seconds), clock (wall seconds);
//   loop:  due, the seconds until the scene changes by itself (0: it moves; null: only
//          input changes it);
//   scene: the running scene as a tree (name, type, position = world point of the anchor,
//          visible, shown = visible with every ancestor, scale, size, tag, text / title /
//          frame, button bright / touchEnabled / swallow / highlighted, scroll offsets,
//          children);
//   nodes: the same records (without children) keyed by name path, e.g.
//          "GameLayer/footer/btn_undo" (unnamed nodes are skipped in paths; a repeated path
//          gets "#2", "#3", ...);
//   audio: played requests, music file and whether it plays, volumes;
//   host:  calls of the host methods, whether a video is ready;
//   app:   what the app's state providers add, by provider name.
void buildState(rapidjson::Document& doc, tw::Node* scene, const RunClock& clock);

std::string toJson(const rapidjson::Value& value, bool pretty);

} // namespace headless
