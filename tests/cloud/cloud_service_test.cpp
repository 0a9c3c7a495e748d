// The whole cloud road against the test web service, as a person walks it: sign up, upload the library with a photo,
// sign in on a second device, download and keep it, and delete the account; plus what the service's faults show.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include "cloud/CloudPush.h"
#include "model/SaveData.h"
#include "platform/store/DataFolder.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/cloud-server/CloudServer.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using cloudserver::CloudServer;
using cloudserver::Fault;

constexpr const char* handshake = "h4ndsh4ke0f18chars";
constexpr const char* panel = "Canvas/Panels/Panel account";
const std::string signIn = std::string(panel) + "/Content/Sign in";
const std::string signUp = std::string(panel) + "/Content/Sign up";
const std::string sync = std::string(panel) + "/Content/Sync";
constexpr const char* rusure = "Canvas/Popup are you sure/panel/container";

class CloudServiceTest : public ::testing::Test {
protected:
    CloudServiceTest() : server(store.path()) {
        server.setHandshake(handshake);
        CloudPush::handshake = handshake;
        EXPECT_TRUE(server.start());
        CloudPush::APP_URL = server.baseAddress();
    }
    ~CloudServiceTest() override {
        app.reset();
        CloudPush::APP_URL.clear();
    }

    // A device: the app on a data folder of its own, on the account screen.
    void openDevice(const std::filesystem::path& folder, const char* library = nullptr) {
        app.reset();
        plat::DataFolder::setPath(folder);
        if (library) {
            ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "userdata", library));
        }
        app.emplace(testing::Harness::Options{.dataFolder = folder});
        app->tap("Canvas/Panels/Panel folders/Title bar/Button menu");
        app->tap("Canvas/Panels/Panel folders/Menu/menu/Button account");
        app->step(30);
    }
    std::string message() {
        return app->find("Canvas/Message box").activeInHierarchy() ? app->text(cloudtest::messageText) : "<none>";
    }
    void closeMessage() { ErrorMessageUI::instance->close(); }
    void tapAndWait(const std::string& path) {
        app->tap(path);
        cloudtest::settle(*app);
        app->step(30);
    }
    void signUpAs(const char* email, const char* password) {
        app->tap(signIn + "/Button sign up");
        app->step(30);
        app->type(signUp + "/InputField email", email);
        app->type(signUp + "/InputField password", password);
        app->tap(signUp + "/Button sign up");
        app->step(20);
        const std::string confirm = std::string(panel) + "/Popup confirm password/panel/container";
        app->type(confirm + "/InputField confirm", password);
        tapAndWait(confirm + "/Button ok");
        tapAndWait(std::string(panel) + "/Popup account created/panel/container/Button ok");
    }
    void signInAs(const char* email, const char* password) {
        app->type(signIn + "/InputField email", email);
        app->type(signIn + "/InputField password", password);
        tapAndWait(signIn + "/Button sign in");
    }

    plat::testing::TempFolder store, first, second;
    CloudServer server;
    std::optional<testing::Harness> app;
};

TEST_F(CloudServiceTest, SignUpUploadThenDownloadOnASecondDeviceAndDelete) {
    openDevice(first.path(), R"({"folders":[ {"name":"Verbs","staticID":"s1","cards":[{"front":"go",)"
                             R"("back":"\u884c\u304f","imageUriF":"p.png,0,0,1,0"}],"subfolders":[]}]})");
    std::filesystem::create_directories(first / "photos");
    std::ofstream(first / "photos" / "p.png", std::ios::binary) << cloudtest::pngBytes("PNG bytes");

    signUpAs("ann@example.org", "secret1");
    ASSERT_TRUE(app->isVisible(sync + "/Button upload"));

    tapAndWait(sync + "/Button upload");
    tapAndWait(std::string(rusure) + "/Button yes");
    std::string uploaded = LocalisationData::get("uploadDataAndPhotosSuccess");
    uploaded.replace(uploaded.find("<number>"), 8, "1");
    EXPECT_EQ(message(), uploaded);
    closeMessage();

    openDevice(second.path());
    signInAs("ann@example.org", "secret1");
    ASSERT_TRUE(app->isVisible(sync + "/Button download"));
    tapAndWait(sync + "/Button download");
    ASSERT_TRUE(app->isVisible(std::string(rusure) + "/Button yes"));
    tapAndWait(std::string(rusure) + "/Button yes");
    std::string downloaded = LocalisationData::get("downloadDataAndPhotosSuccess");
    downloaded.replace(downloaded.find("<number>"), 8, "1");
    EXPECT_EQ(message(), downloaded);
    closeMessage();
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_EQ(SaveData::instance->folders[0]->name, "Verbs");
    EXPECT_EQ(SaveData::instance->folders[0]->cards->at(0)->back, "行く");
    std::ifstream photo(second / "photos" / "p.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(photo), {}), cloudtest::pngBytes("PNG bytes"));

    tapAndWait(sync + "/Button delete account");
    tapAndWait(std::string(panel) + "/Delete account confirmation/container/Button ok");
    app->type(std::string(panel) + "/Delete account password/container/InputField password", "secret1");
    tapAndWait(std::string(panel) + "/Delete account password/container/Button ok");
    EXPECT_EQ(message(), LocalisationData::get("accountIsDeleted"));
    closeMessage();
    EXPECT_TRUE(app->isVisible(signIn + "/Button sign in"));
    signInAs("ann@example.org", "secret1");
    EXPECT_EQ(message(), LocalisationData::get("couldNotLogin"));
}

TEST_F(CloudServiceTest, TheServicesFaultsEndInAMessageAndKeepTheAccount) {
    openDevice(first.path(), R"({"folders":[ ]})");
    signUpAs("bo@example.org", "secret2");

    Fault serverError;
    serverError.httpStatus = 500;
    serverError.rawBody = "<html>Internal Server Error</html>";
    Fault dropped;
    dropped.dropConnection = true;
    Fault cutShort;
    cutShort.shortBody = true;
    Fault garbage;
    garbage.rawBody = "{\"status\":";
    Fault errorThatSaysDone;
    errorThatSaysDone.httpStatus = 500;
    errorThatSaysDone.rawBody = R"({"status":"1"})";
    const std::pair<Fault, const char*> cases[] = {
        {serverError, "serviceError"}, {errorThatSaysDone, "serviceError"}, {dropped, "networkError"},
        {cutShort, "networkError"},    {garbage, "networkError"},
    };
    for (const auto& [fault, messageKey] : cases) {
        SCOPED_TRACE(messageKey);
        server.clearFaults();
        server.setFault("dataUpload.php", fault);
        tapAndWait(sync + "/Button upload");
        tapAndWait(std::string(rusure) + "/Button yes");
        EXPECT_EQ(message(), LocalisationData::get(messageKey));
        EXPECT_FALSE(app->find("Canvas/Popup connecting/panel").activeInHierarchy());
        closeMessage();
    }
    EXPECT_EQ(CloudPush::instance->email(), "bo@example.org");
    EXPECT_EQ(app->text(sync + "/Text upload time"), LocalisationData::get("never"));
}

} // namespace
} // namespace vendrel
