#include "game/services/LevelCompletion.h"

#include "engine/storage/UserDefault.h"
#include "game/services/XRDataUser.h"

void saveLevelCompletion(const tw::core::FinishedPlay& play) {
    const GameStage world = play.level.world;
    const int number = play.level.number;
    tw::UserDefault::Batch oneTransaction;
    const tw::core::CompletionWrites writes = tw::core::completionWrites(
        play, XRDataUser::getUnlockNum(world), XRDataUser::getBestMoves(world, number));
    XRDataUser::setStarNum(world, number, writes.stars);
    XRDataUser::setLevelUnlock(writes.unlock.world, writes.unlock.number, true);
    if (writes.unlockCount) XRDataUser::setUnlockNum(world, *writes.unlockCount);
    if (writes.bestMoves) XRDataUser::setBestMoves(world, number, *writes.bestMoves);
}
