#pragma once

// Handing a board's share code to the platform. The game says what to share; the program it
// runs in decides how (the browser's share sheet or the clipboard, the desktop's clipboard,
// the headless runner's record). Without a handler the code is only logged.

#include <functional>
#include <string>

namespace PuzzleShare {

// The link a code opens: the page's address with ?p=CODE (docs/share-code.md).
std::string linkQuery(const std::string& code);

// Installed by the program at start; replaces any earlier handler (none: log only).
void setHandler(std::function<void(const std::string& code)> handler);

// Logs "share: CODE" and passes the code on to the handler.
void share(const std::string& code);

// The last code shared in this run (empty before any), for the state dump.
const std::string& lastShared();

} // namespace PuzzleShare
