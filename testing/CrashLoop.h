// CrashLoop: a child process that saves a growing library through the app's own save path until it is killed, and
// what each kill left in the data folder. The crash-consistency test and the kill benchmark both run it.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace vendrel::testing {

class CrashLoop {
public:
    // What one kill left behind.
    struct Outcome {
        bool readable = false;          // the stored library parses as a library whose cards are all in order
        std::size_t cards = 0;          // how many cards it holds
        std::size_t floor = 0;          // what was stored before the child started: the least it may hold
        std::size_t ceiling = 0;        // the most the child had asked to save when it died
        bool preferencesIntact = false; // the preference database passes PRAGMA integrity_check
        int temporaryFilesLeft = 0;     // temporary files still there after the next start's clean-up
        std::string problem;            // empty when the round is sound, else what was wrong

        bool sound() const { return problem.empty(); }
    };

    explicit CrashLoop(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

    // Starts a child that adds a card and saves, over and over, kills it with SIGKILL after `delay`, then starts
    // as the app would (lock, clean-up) and checks what is stored.
    Outcome killOnce(std::chrono::microseconds delay);

private:
    [[noreturn]] void runChild(int report);
    Outcome inspect(std::size_t floor, std::size_t ceiling);

    std::filesystem::path folder_;
    std::size_t stored_ = 0; // cards found after the last kill
};

} // namespace vendrel::testing
