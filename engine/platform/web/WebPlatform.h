#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace tw {

class Application;

struct WebOptions {
    std::string title;              // "": the app's name (AppIdentity)
    std::string canvas = "#canvas"; // CSS selector of the page's canvas
    // What a resize or rotation after the launch does to the design area (the launch itself
    // fits it to the page's real viewport). On (the default, as on the desktop): the design
    // area is refitted with fitDesignToFrame and designBase, so the page keeps a show-all area
    // of its own shape without bars; the view sends kEventDesignSizeChanged and the game
    // places its screens anew. Off: the design area stays and is fitted into the new canvas
    // with the view's policy, centred, with bars where the shapes differ.
    bool refitDesignOnResize = true;
    Size designBase{720, 1280};
    // The drawing buffer has at most this many pixels per CSS pixel (phones report 3 and more;
    // art drawn at twice the design size gains nothing visible beyond 2, and fill rate is what
    // a phone lacks).
    double maxPixelRatio = 2.0;
    // True once the game's first real screen is drawn: the page then drops its loading
    // indicator and notes the time. Unset: the first frame drawn. A game that never answers
    // true is shown anyway after kFirstScreenPatienceFrames frames, with a log line.
    std::function<bool()> firstScreenShown;
};

constexpr unsigned kFirstScreenPatienceFrames = 600;

// Runs the browser program: makes the canvas view before launching the application (so the
// game finds a view), then hands the frame loop to the browser (one frame per animation
// frame, at most 60 a second) with touch and mouse input, resizes and page hide/show.
// Returns only when the view cannot be made (1); otherwise the loop outlives main().
int runWeb(Application& app, const WebOptions& options);

// Milliseconds of work (scheduler, actions, drawing) in each of the last frames, oldest first.
std::vector<double> webRecentFrameWork();

} // namespace tw
