// XdgAddressOpener: the desktop's address opener, xdg-open spawned without a shell and not waited for.
#include "platform/device/XdgAddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/scene/Log.h"

extern char** environ;

namespace plat {

bool XdgAddressOpener::launch(const std::string& address) {
    std::string program = "xdg-open";
    std::string argument = address;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        Log::warning(std::string("Could not start xdg-open: ") + std::strerror(failed));
        return false;
    }
    // Reaped in the background so the frame does not wait for the browser.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace plat
