#pragma once

// The level tools build on the core's one-level generator (game/core/generate): its levels
// and packed boards, graded components, player models, technique tiers, star rule and solved
// boards. The tools keep their own namespace and see all of it.

#include "game/core/generate/Builder.h"
#include "game/core/generate/Component.h"
#include "game/core/generate/Level.h"
#include "game/core/generate/LevelRules.h"
#include "game/core/generate/Packing.h"
#include "game/core/generate/PlayerModel.h"
#include "game/core/generate/Rng.h"
#include "game/core/generate/Stars.h"
#include "game/core/generate/Tier.h"

namespace lv {
using namespace tw::core::gen;
} // namespace lv
