#pragma once

#include "engine/scene/Node.h"

namespace tw {

// The root of a running node tree; its content size is the window size in design units.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

// A full-window node (content size = window size, anchor ignored for positioning).
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }
};

} // namespace tw
