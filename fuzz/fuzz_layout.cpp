// libFuzzer target: the layout reader on any bytes. A tree it returns must be walkable and
// its name paths answerable and it must draw; it is then dropped like a screen leaving.

#include "FuzzSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Font.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdlib>
#include <string>

namespace {

int visit(tw::Node* node, int depth) {
    int count = 1;
    node->getBoundingBox();
    node->getNodeToWorldTransform();
    if (depth < 64)
        for (tw::Node* child : node->getChildren())
            count += visit(child, depth + 1);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    tw::FileUtils* files = tw::FileUtils::getInstance();
    files->setDefaultResourceRootPath(TW_ASSETS_DIR);
    files->setSearchPaths({"ui", "res", "tile", "guide"});
    for (const char* sheet : {"all_image.plist", "backdrop.plist", "all_image_2.plist"})
        tw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (tw::Node* root = tw::LayoutLoader::createNodeFromString(text, "fuzz.csb")) {
        root->retain();
        visit(root, 0);
        root->getChildByPath("a/b");
        root->getChildByName("btn_back");
        fuzz::CheckingRenderer renderer;
        root->visit(&renderer, tw::AffineTransform::IDENTITY, 255, tw::Color3B::WHITE);
        if (renderer.clips != 0) std::abort();
        root->release();
    }
    tw::AutoreleasePool::getInstance()->clear();
    // Fonts stay cached by file and size for the life of the game, which only ever asks for
    // a handful; inputs here ask for endless new ones.
    tw::Font::clearCache();
    return 0;
}
