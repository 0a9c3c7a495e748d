// A test web service on a free loopback port with a fresh store, and an httplib client that speaks to it.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>

#include "tools/cloud-server/CloudServer.h"

namespace vendrel::cloudserver::testing {

using Json = nlohmann::ordered_json;

class CloudServerFixture : public ::testing::Test {
protected:
    static constexpr const char* HANDSHAKE = "h4ndsh4ke0f18chars";

    void SetUp() override {
        store =
            std::filesystem::temp_directory_path() / ("cloud-server-test-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(store);
        serveWith({});
    }
    // (Re)starts the service on the same store with these limits, and a client for it.
    void serveWith(ConnectionLimits limits) {
        client.reset();
        server.reset();
        server = std::make_unique<CloudServer>(store, limits);
        server->setHandshake(HANDSHAKE);
        ASSERT_TRUE(server->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    void TearDown() override {
        client.reset();
        server.reset();
        std::filesystem::remove_all(store);
    }

    // The raw answer of a cloud request whose "json" field is `body` as it stands.
    httplib::Result postText(const std::string& endpoint, const std::string& body) {
        return client->Post(("/cloudpush/Vendrel/" + endpoint + "?t=0.5").c_str(), httplib::Params{{"json", body}});
    }
    // The answer object of a cloud request; null when the answer was no JSON.
    Json post(const std::string& endpoint, const Json& body) {
        auto res = postText(endpoint, body.dump());
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }
    std::string status(const std::string& endpoint, const Json& body) {
        const Json answer = post(endpoint, body);
        return answer.is_object() ? answer.value("status", "") : "no answer";
    }

    std::string signUp(const std::string& email, const std::string& password = "5F4DCC3B5AA765D61D8327DEB882CF99") {
        return status("createAccount.php", {{"email", email}, {"password", password}});
    }
    std::string mediaGuid(const std::string& email, const std::string& password = "5F4DCC3B5AA765D61D8327DEB882CF99") {
        return post("getOrCreateGuid.php", {{"email", email}, {"password", password}}).value("guid", "");
    }

    std::filesystem::path store;
    std::unique_ptr<CloudServer> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace vendrel::cloudserver::testing
