// Test helpers for the scene runtime: a journal of callbacks, a recording component, and a log capture.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace scenetest {

// What happened, in order, as "label.callback".
inline std::vector<std::string> journal;

inline void note(std::string line) {
    journal.push_back(std::move(line));
}

// Logs every callback under its label; `on["update"]` etc. run right after the note.
class Recorder : public plat::Component {
public:
    std::string label = "?";
    std::map<std::string, std::function<void(Recorder&)>> on;

    void ping() { record("ping"); }
    void say(const std::string& text) { record("say " + text); }
    static void methods(plat::MethodTable<Recorder>& t) {
        t.add("ping", &Recorder::ping);
        t.add("say", &Recorder::say);
    }

protected:
    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void onDisable() override { record("onDisable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void onDestroy() override { record("onDestroy"); }

private:
    void record(const std::string& what) {
        note(label + "." + what);
        auto it = on.find(what);
        if (it == on.end())
            return;
        auto hook = it->second; // a hook may erase itself
        hook(*this);
    }
};

// Records what the runtime logs while it exists.
class LogCapture {
public:
    struct Entry {
        plat::LogLevel level;
        std::string message;
    };
    LogCapture() {
        plat::Log::setSink([this](plat::LogLevel level, std::string_view message) {
            entries.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { plat::Log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many messages at `level` contain every one of `parts`.
    int count(plat::LogLevel level, std::initializer_list<std::string_view> parts) const {
        int n = 0;
        for (const Entry& entry : entries) {
            bool all = entry.level == level;
            for (std::string_view part : parts)
                all = all && entry.message.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }

    std::vector<Entry> entries;
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { journal.clear(); }

    // One frame at 60 frames a second.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene.step(1.f / 60.f);
    }
    // The journal since the last call.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    Recorder& recorder(plat::GameObject& object, std::string label) {
        return object.add<Recorder>([&](Recorder& r) { r.label = std::move(label); });
    }

    LogCapture logs;
    plat::Scene scene;
};

using Lines = std::vector<std::string>;

} // namespace scenetest
