// CloudPush: the request routine.
#include "cloud/CloudPush.h"

#include <array>
#include <charconv>
#include <random>
#include <string_view>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Log.h"

namespace vendrel {

namespace {

// A fresh value for the "?t=" query, so no cache on the way answers a request with an older answer.
std::string cacheBreaker() {
    static std::mt19937 generator{std::random_device{}()};
    const float value = std::uniform_real_distribution<float>(0.f, 1.f)(generator);
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

} // namespace

void CloudPush::awake() {
    instance = this;
}

void CloudPush::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

bool CloudPush::setServiceAddress(std::string url) {
    if (!url.ends_with('/'))
        url += '/';
    if (!plat::HttpClient::isAllowedAddress(url))
        return false;
    APP_URL = std::move(url);
    return true;
}

std::string CloudPush::maskedForLog(const plat::Json& json) {
    static constexpr std::array<std::string_view, 5> secrets{"password", "passkey", "handshake", "guid", "snsGuid"};
    plat::Json masked = json;
    for (std::string_view key : secrets)
        if (!masked[key].text().empty())
            masked.set(key, "********");
    return masked.dump();
}

plat::Routine CloudPush::sendPostRequest(std::string url, plat::Json json, Handler onSuccess, Handler onError) {
    const std::string address = url + "?t=" + cacheBreaker();
    if (showRequestLogs)
        plat::Log::info("web request " + address + " " + maskedForLog(json));
    const auto request = plat::HttpClient::postForm(address, {{"json", json.dump()}});
    co_await *request;

    const Handler& handler = request->result() == plat::HttpRequest::Result::ConnectionError ? onError : onSuccess;
    if (handler)
        plat::guarded(this, "a web answer", [&] { handler(*request); });
}

} // namespace vendrel
