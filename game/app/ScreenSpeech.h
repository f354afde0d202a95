#pragma once

class ScreenSet;

// What the screens of the table say as they open (game/services/Announcer): "Home", "Worlds",
// the level begun with its target, "Level complete with 2 stars." ... An entry is spoken once
// the frame's work is done, so the screen's own state (the level just built, the result's
// stars) is complete, and a screen entered and left again within one frame says nothing.
// The button the focus ring lands on is said too, after the screen it is on ("Play").
// Also puts the announcer's record in the state dump (under "app"/"speech").
namespace screenspeech {

// Listens to the entries of these screens (one set at a time: the latest wins).
void listen(const ScreenSet& screens);
// Stops listening, if it listens to these; nothing pending is said.
void stop(const ScreenSet& screens);

} // namespace screenspeech
