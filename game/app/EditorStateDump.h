#pragma once

#include <string>

class BRIXBaseScene;

// The board editor's part of the headless runner's state dump (under "app"/"editor"): the
// board being built, the selected cell, the solver's verdict and the player's boards.
namespace editorstate {

std::string toJson(const BRIXBaseScene* scene);
void install();

} // namespace editorstate
