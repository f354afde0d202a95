#pragma once

#include "engine/ui/Widget.h"

#include <functional>

namespace tw {
class Node;
namespace ui {
class Button;
}
} // namespace tw

// Small helpers every screen uses to find and wire its widgets.
namespace screen {

using TouchType = tw::ui::Widget::TouchEventType;
using ButtonHandler = std::function<void(tw::Ref*, TouchType)>;

// The window size in design units.
tw::Size winSize();
// Stretches a backdrop sprite so it covers the whole window.
void stretchToWindow(tw::Node* sprite);
// Finds a button by name under parent, gives it the tag and the handler. Null when missing
// (logged with the screen's name), so a broken layout never crashes a screen.
tw::ui::Button* wireButton(tw::Node* parent, const char* name, int tag,
                           const ButtonHandler& handler);
// Child lookup by name path ("a/b"), logging a missing child.
tw::Node* find(tw::Node* parent, const char* path);
// The press feedback of every screen but the game screen: 0.8 while held, 1.0 after.
void pressFeedback(tw::Ref* sender, TouchType type);
// The common button protocol: press feedback always; on the touch's start the click sound
// plays and the button's tag is returned, otherwise -1.
int pressedTag(tw::Ref* sender, TouchType type);
// The free-rubies buttons: a video plays only when the host has one ready.
void offerVideo();
// The dialogs' pop-in: scale 0 to 1.0 in 0.3 s with an ease-back-out curve, then `after`.
void popIn(tw::Node* dialog, const std::function<void()>& after = nullptr);
// Sets a label (Text or TextAtlas) to a formatted integer.
void setNumber(tw::Node* label, const char* format, int value);
void setVisible(tw::Node* node, bool visible);

} // namespace screen
