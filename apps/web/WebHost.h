#pragma once

// The page plays the host activity: its script (host.js) shows the ad cards; these register
// the three host methods the game calls so that they reach it, and hands the page the game's
// announcements for its live region.
namespace WebHost {
void install();
} // namespace WebHost
