// libFuzzer target: the level reader on any bytes as "lv.json", through both of its users.
// The game's level store, then the board built from the first playable record and pushed
// about (every tile dragged every way, undo, redo, the hint overlay, the track check); and
// the level tools' stricter reading, with the verifier re-proving the first levels it takes.
// Whatever the file says, no crash, and both agree on the slots.

#include "FuzzSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Ref.h"
#include "game/board/TileMatrix.h"
#include "game/level/BRIXLvData.h"
#include "LevelFile.h"
#include "Verifier.h"

#include <cstdlib>
#include <string>

namespace {

void pushTilesAbout(TileMatrix* board) {
    const tw::Vec2 ways[4] = {{-70, 0}, {70, 0}, {0, 70}, {0, -70}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (const tw::Vec2& way : ways) {
                const tw::Vec2 from = board->getPosByIndex(i, j);
                board->onTouchBegin(from);
                board->onTouchMove(from + way * 0.5f);
                board->onTouchMove(from + way);
                board->onTouchEnd(from + way);
            }
    board->showGuideTiles();
    for (int k = 0; k < 3; ++k)
        board->UndoMove();
    board->RedoMove();
    board->CheckComplete();
}

// The tools read the same slots; a level they take, the game takes too.
void readAsTheTools(const std::string& text, const BRIXLvData& store) {
    const lv::LevelFile file = lv::parseLevels(text);
    if (file.levels.size() != store.getLevelDataVec().size()) std::abort();
    for (size_t k = 0; k < file.levels.size(); ++k)
        if (file.readable[k] && !store.getLevel(int(k) + 1)) std::abort();
    for (size_t k = 0; k < file.levels.size() && k < 4; ++k)
        if (file.readable[k]) lv::checkLevel(file.levels[k], 20000);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    tw::FileUtils* files = tw::FileUtils::getInstance();
    files->setDefaultResourceRootPath(TW_ASSETS_DIR);
    files->setSearchPaths({"ui", "res", "tile", "guide"});
    for (const char* sheet : {"all_image.plist", "backdrop.plist", "TilePlist.plist",
                              "GuidePlist.plist", "all_image_2.plist"})
        tw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    BRIXLvData* store = BRIXLvData::getInstance();
    store->clear();
    store->parseJsonText(text);
    readAsTheTools(text, *store);
    const int count = int(store->getLevelDataVec().size());
    if (int(store->getTargetVec().size()) != count) std::abort(); // slots must stay paired
    bool played = false;
    for (int id = 0; id <= count + 1; ++id) {
        const TileData* record = store->getLevel(id);
        if (!record) continue;
        if (id < 1 || id > count || !record->isUsable()) std::abort();
        if (played) continue;
        // The store promised a playable record: the board must take it.
        TileMatrix* board =
            TileMatrix::create(nullptr, record->getLevelData(), record->getLevelPath());
        if (!board) std::abort();
        pushTilesAbout(board);
        played = true;
    }
    tw::AutoreleasePool::getInstance()->clear();
    store->clear();
    return 0;
}
