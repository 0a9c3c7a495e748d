// FileDialog: spawning zenity and reading its answer on a thread of its own.
#include "platform/device/FileDialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/scene/Log.h"

// Runs zenity with its output on a pipe and turns what it prints, together with its exit status,
// into a path or nothing. open() claims open_, starts the child and hands the pipe's read end to
// waitForChoice, which reads to the end, reaps the child, reports and releases open_. child_ is
// guarded by mutex_ because the destructor signals it from another thread.
extern char** environ;

namespace plat {

FileDialog::~FileDialog() {
    {
        const std::lock_guard lock(mutex_);
        if (child_ > 0)
            kill(child_, SIGTERM);
    }
    // Joined after the lock is released, since the worker takes mutex_ itself before it ends.
    if (worker_.joinable())
        worker_.join();
}

bool FileDialog::open() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log::info("No file dialog without a display");
        return false;
    }
    if (open_.exchange(true))
        return false;
    // A finished thread stays joinable, and assigning over a joinable std::thread terminates the
    // program.
    if (worker_.joinable())
        worker_.join();

    int fds[2];
    // Close-on-exec keeps both ends out of the child; the duplicate on its standard output stays
    // open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Log::warning(std::string("Could not open the file dialog: ") + std::strerror(errno));
        open_ = false;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = "zenity", option = "--file-selection";
    std::array<char*, 3> argv{program.data(), option.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, the reader would never see end of file.
    close(fds[1]);
    if (failed != 0) {
        Log::warning(std::string("Could not start zenity: ") + std::strerror(failed));
        close(fds[0]);
        open_ = false;
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        child_ = pid;
    }
    worker_ = std::thread(&FileDialog::waitForChoice, this, fds[0], pid);
    return true;
}

void FileDialog::waitForChoice(int pipe, pid_t pid) {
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
    // A dialog ended by SIGTERM has not exited normally, so it counts as cancelled.
    const bool picked = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !chosen.empty();
    if (chosen_)
        chosen_(picked ? std::optional<std::string>(std::move(chosen)) : std::nullopt);
    // Cleared last, so an open() from inside the callback returns false instead of joining its own
    // thread.
    open_ = false;
}

} // namespace plat
