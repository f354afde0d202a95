#pragma once

#include <string>

namespace tw {

// Who the running program is, as the engine names it to the system and to the player: the
// per-user data folder (<org>/<app> under the system's place for it), the prefix of the items
// the browser store keeps, and the name in windows and messages. The app hands its own over
// in its start hook, before the engine names anything; a program that does not (tests, tools)
// gets the engine's neutral one.
struct AppIdentity {
    std::string org = "tw-engine";
    std::string app = "engine";
    std::string storagePrefix = "tw-engine/";
    std::string name = "The game";
};

void setAppIdentity(const AppIdentity& identity);
const AppIdentity& appIdentity();

} // namespace tw
