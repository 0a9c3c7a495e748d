// DetachedProcess: starts a desktop program without a shell and without waiting for it.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Runs argv[0], looked up on PATH, with the rest as its arguments; it is reaped in the background. False (with a
// warning in the log) when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

// Whether an executable of this name lies in one of PATH's folders.
bool onPath(const std::string& program);

} // namespace plat
