#include "game/services/NewPlayer.h"

#include "engine/storage/UserDefault.h"
#include "game/services/PlayerSettings.h"
#include "game/services/XRDataUser.h"

namespace NewPlayer {

namespace {
void writeLaunchRecord() {
    XRDataUser::setInGame(true);
    XRDataUser::setCanShowPingJia(true);
    XRDataUser::countLaunch();
}
} // namespace

void recordLaunch() {
    tw::UserDefault::Batch batch; // one write to disk for the three, before the first frame
    writeLaunchRecord();
}

void resetToNewPlayer() {
    tw::UserDefault::Batch batch;
    tw::UserDefault::getInstance()->clear();
    writeLaunchRecord();
    PlayerSettings::reload();
}

} // namespace NewPlayer
