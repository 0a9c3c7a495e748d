// Helpers of the cloud tests: the app against a loopback service, waiting in real time for its answers, and what
// the request carried.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "cloud/CloudPush.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"

namespace vendrel::cloudtest {

constexpr const char* messageText = "Canvas/Message box/container/Text message";
constexpr const char* messageNumber = "Canvas/Message box/container/Text number";

// Steps frames, a millisecond of real time apart, until no request has been in flight and the connecting popup has
// been closed for a few frames (an answer may start the next request; a large body is made before its request).
inline void settle(testing::Harness& app) {
    int quiet = 0;
    for (int frame = 0; frame < 10000 && quiet < 3; ++frame) {
        app.step(1);
        const plat::GameObject* connecting = app.scene().find("Canvas/Popup connecting/panel");
        const bool busy = (plat::HttpClient::instance && plat::HttpClient::instance->inFlight() > 0) ||
                          (connecting && connecting->activeInHierarchy());
        quiet = busy ? 0 : quiet + 1;
        if (busy)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Bytes that pass as a photo or a recording where a download is checked: the file kind's signature, then `rest`.
inline std::string pngBytes(std::string_view rest) {
    return std::string("\x89PNG\r\n\x1a\n") + std::string(rest);
}
inline std::string wavBytes(std::string_view rest) {
    return std::string("RIFF\0\0\0\0WAVE", 12) + std::string(rest);
}

// The form field "json" of a url-encoded POST, decoded.
inline std::string jsonField(const std::string& request) {
    const std::size_t at = request.find("\r\n\r\njson=");
    if (at == std::string::npos)
        return "<no json field>";
    std::string decoded;
    const std::string encoded = request.substr(at + 9);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            decoded += char(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += encoded[i] == '+' ? ' ' : encoded[i];
        }
    }
    return decoded;
}

// The request line's path without its query.
inline std::string pathOf(const std::string& request) {
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find_first_of("? ", start) - start);
}

} // namespace vendrel::cloudtest
