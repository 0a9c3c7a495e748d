// FileDialog: a zenity file dialog run in the background; the chosen path, or nothing on cancel, is handed to a
// callback on the dialog's own thread.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace plat {

class FileDialog {
public:
    using Chosen = std::function<void(std::optional<std::string> path)>;
    explicit FileDialog(Chosen chosen) : chosen_(std::move(chosen)) {}
    // Closes a dialog still open and waits for its thread, so no callback comes after this.
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // Opens the dialog; false when one is open already or it cannot be started: no display, no zenity (then no
    // callback comes).
    bool open();
    bool isOpen() const { return open_; }

private:
    void waitForChoice(int pipe, pid_t pid);

    Chosen chosen_;
    std::thread worker_;
    std::atomic<bool> open_ = false;
    std::mutex mutex_;
    pid_t child_ = 0;
};

} // namespace plat
