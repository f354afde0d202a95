#pragma once

#include <string>

class BRIXBaseScene;

// The statistics and the worlds' looks in the headless runner's state dump (under
// "app"/"stats"): the figures the statistics screen last showed and what the saved progress
// says now, the level-complete dialog's score line, and the world look of the level select
// and the game screen.
namespace statsstate {

std::string toJson(const BRIXBaseScene* scene);
void install();

} // namespace statsstate
