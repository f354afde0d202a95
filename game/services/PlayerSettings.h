#pragma once

// The player's choices that have no switch of their own elsewhere. Reduced motion follows the
// system's setting (the browser's prefers-reduced-motion, TILEWEND_REDUCED_MOTION on the
// desktop) until the player picks a side in settings; that choice is saved and then wins.
namespace PlayerSettings {

// Whether ambient motion (the lesson's gesture and the like) should rest.
bool reducedMotion();
// What the system asks for, whatever the player chose.
bool systemReducedMotion();
// True once the player has chosen; false while the system's setting decides.
bool hasReducedMotionChoice();
void setReducedMotion(bool on);
// Reads the choice from the store again at the next question (the store was emptied).
void reload();

// The saved key of the choice (absent: the system decides).
inline constexpr const char* kReducedMotionKey = "reducedMotion";

} // namespace PlayerSettings
