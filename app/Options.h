// The command line of the vendrel program.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Screen.h"

namespace vendrel {

struct Options {
    std::filesystem::path dataFolder;  // empty: the default data folder
    std::filesystem::path libraryText; // developer option: read the library from this file
    bool headless = false;
    int frames = -1;                   // -1: run until the window closes (with --screenshot: 30 frames)
    std::filesystem::path screenshot;  // draw offscreen, write the last frame to this PNG file, then quit
    std::optional<plat::DeviceOrientation> orientation; // what the orientation sensor reports; none: the aspect
    bool help = false;
    std::filesystem::path script;      // run this script on the headless harness, then quit
    bool fixedClock = false;           // a script's run starts at 2026-01-01 12:00 UTC rather than now
    bool dumpTree = false;             // print the scene's object paths after one headless frame, then quit
    std::string service;               // the web service's base address; empty: $VENDREL_SERVICE_URL, else none
    std::optional<std::pair<int, int>> window; // --window WxH: the window's (or a script's screen's) size in pixels
    std::string language;              // the app language set before the scene is built ("arb"); empty: the stored one

    // Parses the arguments after the program name; an error text on bad input.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

} // namespace vendrel
