// The command line of the vendrel program.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vendrel {

struct Options {
    std::filesystem::path dataFolder;  // empty: the default data folder
    std::filesystem::path libraryText; // developer option: read the library from this file
    bool headless = false;
    int frames = -1;                   // -1: run until the window closes
    bool help = false;

    // Parses the arguments after the program name; an error text on bad input.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

} // namespace vendrel
