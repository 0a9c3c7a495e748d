// DesktopFilePicker: the file picker plug-in's desktop stand-in, a zenity file dialog whose chosen file's text is
// delivered by method name on a later frame.
#include "platform/device/DesktopFilePicker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/scene/Log.h"

extern char** environ;

namespace plat {

DesktopFilePicker::~DesktopFilePicker() {
    {
        const std::lock_guard lock(mutex_);
        if (child_ > 0)
            kill(child_, SIGTERM);
    }
    if (worker_.joinable())
        worker_.join();
}

std::optional<std::string> DesktopFilePicker::call(std::string_view method, const std::vector<std::string>&) {
    if (method != "OpenPicker") {
        Log::warning("The file picker has no method " + std::string(method));
        return std::nullopt;
    }
    if (open_.exchange(true))
        return std::nullopt;
    if (worker_.joinable())
        worker_.join();

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Log::warning(std::string("Could not open the file dialog: ") + std::strerror(errno));
        open_ = false;
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = "zenity", option = "--file-selection";
    std::array<char*, 3> argv{program.data(), option.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) {
        Log::warning(std::string("Could not start zenity: ") + std::strerror(failed));
        close(fds[0]);
        open_ = false;
        return std::nullopt;
    }
    {
        const std::lock_guard lock(mutex_);
        child_ = pid;
    }
    worker_ = std::thread(&DesktopFilePicker::waitForChoice, this, fds[0], pid);
    return std::nullopt;
}

void DesktopFilePicker::waitForChoice(int pipe, pid_t pid) {
    std::string chosen;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipe, buffer, sizeof buffer);
        if (got > 0)
            chosen.append(buffer, std::size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipe);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
        const std::lock_guard lock(mutex_);
        child_ = 0;
    }
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r'))
        chosen.pop_back();
    const bool picked = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !chosen.empty();
    if (picked && answer_) {
        if (auto text = readHead(chosen))
            answer_(std::move(*text));
        else
            Log::warning("Could not read the chosen file");
    }
    open_ = false;
}

std::optional<std::string> DesktopFilePicker::readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(maxBytes, '\0');
    in.read(text.data(), std::streamsize(maxBytes));
    if (in.bad())
        return std::nullopt;
    text.resize(std::size_t(in.gcount()));
    return text;
}

} // namespace plat
