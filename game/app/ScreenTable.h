#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace tw {
class Node;
} // namespace tw

class BRIXLayerBase;
class ScreenSet;

// One screen of the main scene: where its layout comes from, what covers what, who hears keys
// first, and how the screen is made and linked to the screens made before it. The main
// scene makes, lays out, routes keys to, dumps and tears down its screens by walking these
// rows; adding a screen is one row and the screen's own files.
struct ScreenRow {
    const char* name;   // its name in the state dump
    const char* layout; // the layout file of its root
    int z;              // z-order under the main layer: a higher screen covers a lower one
    int keyOrder;       // a key goes to the shown screen with the lowest value
    bool enteredAtStart;
    BRIXLayerBase* (*make)();
    // Sets its links to the screens made before it, and theirs to it.
    void (*link)(const ScreenSet& made, BRIXLayerBase* self);
};

// The rows in the order the screens are made, linked and torn down.
std::span<const ScreenRow> screenTable();

// The screens made from the table: one layout root and one screen object per row, at the
// row's index. Owns the screen objects; the roots belong to the main layer's scene graph.
class ScreenSet {
  public:
    ScreenSet();
    ~ScreenSet();
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;

    // The screen of type T, or null before it is made.
    template <class T> T* find() const {
        for (BRIXLayerBase* layer : layers)
            if (T* found = dynamic_cast<T*>(layer)) return found;
        return nullptr;
    }
    BRIXLayerBase* layer(size_t row) const { return layers[row]; }
    tw::Node* root(size_t row) const { return roots[row]; }
    void setRoot(size_t row, tw::Node* node) { roots[row] = node; }
    // Makes the row's screen on its root, links it, and enters or exits it.
    void make(size_t row);
    // The shown screen that hears keys first (a dialog before the screen beneath it), or null.
    BRIXLayerBase* topShown() const;
    // Deletes the screens in table order.
    void clear();

  private:
    std::vector<tw::Node*> roots;
    std::vector<BRIXLayerBase*> layers;
};
