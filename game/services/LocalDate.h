#pragma once

// The player's calendar day: the wall clock the game reads (tw::Clock, which the headless
// runner pins) in the device's own time zone. The day's puzzle follows it, so it changes at
// the player's midnight, not at a server's.

#include "game/core/generate/Daily.h"

namespace LocalDate {

tw::core::gen::CivilDate today();

} // namespace LocalDate
