#pragma once

#include <string>

class BRIXBaseScene;

// The puzzles the device makes, in the headless runner's state dump (under "app"/"daily"):
// the day the daily screen shows, the month of its calendar, the streaks, every solved day
// with its moves and target, and the endless puzzles begun and solved.
namespace dailystate {

std::string toJson(const BRIXBaseScene* scene);
void install();

} // namespace dailystate
