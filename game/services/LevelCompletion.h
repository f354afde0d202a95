#pragma once

#include "game/core/Progress.h"

// Saves a finished play: the level's stars, the next level's unlock, the world's progress
// count and the best move count, as one transaction. A process that dies on the way keeps
// all of them or none, never three stars beside a next level still locked.
void saveLevelCompletion(const tw::core::FinishedPlay& play);
