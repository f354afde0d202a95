#pragma once

// Opening a share code on the game screen: the code is read and its board certified first;
// a refused code changes nothing and saves nothing.

#include <string>

namespace PuzzleOpener {

// Opens the code's board on the game screen, leaving whatever screen is shown. False, with
// the refusal (naming the code's fault) in `message` and one log line, when the code is
// refused or there is no main scene yet.
bool open(const std::string& code, std::string* message = nullptr);

// Plays a date's puzzle of the day ("YYYY-MM-DD") on the game screen, as the daily screen's
// PLAY does for today; false, with the reason and one log line, for a date it refuses.
bool openDaily(const std::string& date, std::string* message = nullptr);

// A code handed over at start (the desktop's --puzzle, the page's ?p=): kept until the main
// scene is up, which opens it (openPending) over home.
void openWhenReady(const std::string& code);
void openPending();

} // namespace PuzzleOpener
