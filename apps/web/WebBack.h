#pragma once

// The browser's back (history back, Android's back gesture) as a press on the top screen's own
// way back: tw_web_back() (exported to the page) presses it and returns 1, or returns 0 on the
// home screen, where back leaves the game.
extern "C" int tw_web_back();
