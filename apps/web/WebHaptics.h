#pragma once

// The game's vibrations through the page (host.js): navigator.vibrate where the browser has
// it, nothing (and no fault) where it is missing or the page may not use it.
namespace WebHaptics {
void install();
} // namespace WebHaptics
