// DetachedProcess: posix_spawnp, then a thread that reaps the child so the frame never waits for it.
#include "platform/device/DetachedProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/scene/Log.h"

// Launches programs from an argument list and tells whether a name can be found on PATH. The two
// functions share no state, and a started child inherits this process's environment through
// environ.
extern char** environ;

namespace plat {

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    // posix_spawnp wants writable char pointers ended by a null one. They point into these copies,
    // which must not change before the call.
    std::vector<std::string> copies = argv;
    std::vector<char*> pointers;
    for (std::string& arg : copies)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    // The error number is returned, not left in errno, so strerror takes the result.
    const int failed = posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
    if (failed != 0) {
        Log::warning("Could not start " + argv[0] + ": " + std::strerror(failed));
        return false;
    }
    // The thread outlives this call, so it holds the pid by value. Without waitpid the ended child
    // would stay a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string::npos)
        return false;
    std::string_view rest = path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        // With "/usr/bin:/bin" the second round finds no colon, so folder is all of "/bin" and is
        // tested before this ends the search.
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

} // namespace plat
