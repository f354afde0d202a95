#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <vector>

namespace tw {
class Node;
class Sprite;
struct KeyPress;
namespace ui {
class Button;
} // namespace ui
} // namespace tw

// The base of every screen object. A screen is not a node: it drives the root of its layout,
// which the main scene built once and keeps for the whole run. Screens are switched by moving
// that root into or out of the window, never by creating or destroying nodes.
class BRIXLayerBase {
  public:
    virtual ~BRIXLayerBase();

    // Centres the root in the window (no root: nothing happens).
    virtual void enter();
    // Moves the root wholly outside the window, below and to the right of it; the tree, its
    // visibility and its running actions are left as they are.
    virtual void exit();

    // Touches in design units, origin at the window's lower-left corner. The base ignores them.
    virtual void onTouchBegin(const tw::Vec2& point);
    virtual void onTouchMove(const tw::Vec2& point);
    virtual void onTouchEnd(const tw::Vec2& point);

    // A key, while this is the top screen shown; true when the screen used it. The base
    // moves the focus ring (focusKey).
    virtual bool onKey(const tw::KeyPress& press) { return focusKey(press); }

    // Builds the screen from rootNode: finds its children by name, wires its buttons.
    virtual void initial() = 0;

    // Keeps the layout root, then builds the screen from it.
    void registerLayer(tw::Node* node);

    // The window changed shape: the root goes where enter() or exit() would put it now, and
    // the screen fits its edge-bound parts to the new window. Nothing else changes: the
    // screen's state, a dialog's pop-in and the board's play go on as they were. A root that
    // is sliding away is left to its slide, which ends in exit() and so at the new place.
    void relayout();

    bool isActive() const { return active; }
    // The button the focus ring is on, or null.
    tw::ui::Button* getFocusedButton() const;
    tw::Node* getRootNode() const { return rootNode; }

    // Hears every entry of every screen, after the screen's own enter() has begun it (the
    // main scene's spoken account of what is shown). Empty: nobody listens.
    static void setEnteredHook(std::function<void(const BRIXLayerBase&)> hook);
    // Hears the focus ring landing on a button (Tab, Shift+Tab, or a screen's own choice).
    static void setFocusedHook(std::function<void(const tw::ui::Button&)> hook);

  protected:
    // Fits the screen's edge-bound parts (bars, backdrop) to the current window, from the
    // layout's own placement. Screens run it once from initial() and again on relayout().
    virtual void layoutToWindow() {}

    // Tab / Shift+Tab move a ring over the screen's shown buttons, top to bottom and left to
    // right; Enter or Space press the ringed one as a tap would; Esc presses the screen's
    // back or close button. True when the key was one of these.
    bool focusKey(const tw::KeyPress& press);
    void clearFocus();
    // Puts the ring on one button (null: no ring). A button out of sight counts as focused
    // only once it is shown: callers bring it into view first.
    void focusOn(tw::ui::Button* button);
    bool isFocusShown() const { return getFocusedButton() != nullptr; }
    // The buttons a Tab reaches now, in that order.
    std::vector<tw::ui::Button*> focusableButtons() const;

    bool active = false;
    tw::Node* rootNode = nullptr; // owned by the main layer's scene graph

  private:
    static std::function<void(const tw::ui::Button&)>& focusedHook();
    void moveFocus(int step);
    void enterPlace();
    void exitPlace();

    // Never dereferenced before it is found again among the buttons shown now.
    tw::ui::Button* focused = nullptr;
    tw::Sprite* focusRing = nullptr; // retained; a child of the focused button
};
