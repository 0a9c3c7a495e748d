// RecordingPlugin: a native plug-in for tests that records every call and answers with scripted results.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace plat {

class RecordingPlugin : public NativePlugin {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    std::map<std::string, std::string, std::less<>> results; // by method name

    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override {
        calls.push_back({std::string(method), args});
        const auto it = results.find(method);
        return it == results.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

} // namespace plat
