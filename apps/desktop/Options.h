#pragma once

#include "engine/platform/Platform.h"

#include <string>

// The desktop program's command line.
struct DesktopCommandLine {
    tw::DesktopOptions desktop;
    bool stampFirstFrame = false;
    bool help = false;
    std::string puzzle; // --puzzle CODE: a share code to open on the game screen at start
};

// False with a message for an unknown option or a bad value.
bool parseCommandLine(int argc, char** argv, DesktopCommandLine& out, std::string& error);
// What --help prints.
std::string commandLineUsage(const char* program);
