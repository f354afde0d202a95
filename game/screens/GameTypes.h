#pragma once

// GameStage and the world table live with the rules (game/core/World.h).
#include "game/core/World.h"

// The mode handed to the world select: 0 for the play button, 1 for the hidden mode button.
typedef int GameMode;
