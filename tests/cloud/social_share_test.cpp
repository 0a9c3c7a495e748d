// The social post: its text by language and draw, the message's joins, the share sheet on the desktop, the post
// pictures written once, the install key kept for good, and the post record reaching the web service.
#include <gtest/gtest.h>

#include <fstream>

#include "cloud/CloudPush.h"
#include "cloud/SNSLog.h"
#include "cloud/SharingSNSContent.h"
#include "platform/backend/headless/MemoryClipboard.h"
#include "platform/device/Clipboard.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/NativeBridge.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"
#include "tests/cloud/CloudTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/cloud-server/CloudServer.h"
#include "ui/bridges/AndroidShare.h"
#include "ui/bridges/ShareAccess.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

// The draw r picks among a language's texts. In these rows English gives the same text at 0 and at
// 0.2, while 0.21 already gives the next one. French and German rows expect English wording,
// whereas Korean, Japanese and Vietnamese have texts of their own.
TEST(SocialPost, TextByLanguageAndDraw) {
    struct Case {
        const char* language;
        float r;
        const char* text;
    } cases[] = {
        {"eng", 0.f, "Vendrel - the app for those who love to learn "},
        {"eng", 0.2f, "Vendrel - the app for those who love to learn "},
        {"fre", 0.21f, "The app that helps you learn - Vendrel "},
        {"ger", 0.6f, "Learn faster with Vendrel. Available on iOS and Android. "},
        {"eng", 1.f, "Speed up your learning with Vendrel available now. "},
        {"kor", 0.4f, "학습에 도움이 되는 앱 - Vendrel"},
        {"jpn", 0.8f, "５０万人が選んだフラッシュカードアプリ。高評価レビュー多！「Vendrel」 "},
        {"vnm", 0.9f, "Tăng nhanh tốc độ học tập của bạn với Vendrel hiện đã có sẵn."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SharingSNSContent::postContent(c.language, c.r), c.text) << c.language << " " << c.r;
}

TEST(SocialPost, TheMessageRunsTextAndTagsTogether) {
    // postMessage adds no separator, so any gap has to come from the text itself. The Korean text
    // ends without a space and its first tag follows directly, while "X " below brings its own.
    EXPECT_EQ(
        SharingSNSContent::postMessage(SharingSNSContent::postContent("kor", 0.3f), SharingSNSContent::postTags("kor")),
        "학습에 도움이 되는 앱 - Vendrel#android,#ios,#download,#free");
    EXPECT_EQ(SharingSNSContent::postMessage("X ", SharingSNSContent::postTags("jpn")),
              "X #アップストア,#グーグルプレイ,#無料ダウンロード");
    EXPECT_EQ(SharingSNSContent::postTags("fre"), SharingSNSContent::postTags("eng"));
}

class SocialShareScene : public ::testing::Test {
protected:
    // The members exist before this body runs, so the first harness starts before the sheet and
    // clipboard are installed. Both are handed over by address, which is why the destructor
    // replaces them with null before the members go.
    SocialShareScene() {
        plat::NativeBridge::install(std::string(AndroidShare::javaClass), &sheet);
        plat::Clipboard::install(&clipboard);
    }
    ~SocialShareScene() override {
        plat::NativeBridge::install(std::string(AndroidShare::javaClass), nullptr);
        plat::Clipboard::install(nullptr);
    }

    plat::testing::TempFolder data;
    // Declared after data because it needs the folder's path, and so destroyed before the folder
    // is removed. The pointer lets a test end the app and start another on the same folder.
    std::unique_ptr<testing::Harness> app =
        std::make_unique<testing::Harness>(testing::Harness::Options{.dataFolder = data.path()});
    std::vector<std::string> answers;
    plat::MemoryClipboard clipboard;
    // Records each answer as method and argument run together, then passes it on to the scene
    // object waiting for it. app is looked up at the time of the call, so the callback also works
    // with a replaced harness.
    plat::DesktopShareSheet sheet{[this](std::string method, std::string arg) {
        answers.push_back(method + arg);
        app->scene().deliver(ShareAccess::OBJECT_NAME, method, arg);
    }};
};

TEST_F(SocialShareScene, TheShareButtonPutsThePostOnTheClipboard) {
    LocalisationData::languageKey = "jpn";
    app->tap("Canvas/Panels/Panel folders/Title bar/Button menu");
    app->step(30);
    app->tap("Canvas/Panels/Panel folders/Menu/menu/Button share app");
    // The language is static and would outlast this test, so it is put back before the first
    // assertion that could leave early. The post must still be Japanese, so its text has to be
    // settled by the tap.
    LocalisationData::languageKey = "eng";
    app->step(2);
    ASSERT_EQ(answers, std::vector<std::string>{"OnShareCompleteCallback"});
    const std::string post = sheet.post();
    EXPECT_EQ(post.rfind("Vendrel\n", 0), 0u);
    // The test doesn't fix the draw, so it looks for the bracketed name instead of one whole text.
    EXPECT_NE(post.find("「Vendrel」"), std::string::npos);
    EXPECT_NE(post.find("#アップストア,#グーグルプレイ,#無料ダウンロード\n"), std::string::npos);
    EXPECT_TRUE(post.ends_with("/Vendrel/jp"));
    EXPECT_EQ(clipboard.text(), post);
}

TEST_F(SocialShareScene, PicturesAreWrittenOnceAndTheInstallKeyKept) {
    const auto picture = data.path() / "sns_post_en.png";
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sns_post_jp.png"));
    const std::string key = plat::Preferences::getString(SNSLog::SNS_KEY);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);

    // The marker text would be lost if the next start wrote the picture again, and the removed one
    // shows that a missing picture is still restored.
    std::ofstream(picture, std::ios::trunc) << "kept";
    std::filesystem::remove(data.path() / "sns_post_jp.png");
    // Ends the first app before the second is built; assignment alone would construct the new
    // harness while the old one still ran.
    app.reset();
    app = std::make_unique<testing::Harness>(testing::Harness::Options{.dataFolder = data.path()});
    std::ifstream in(picture);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sns_post_jp.png"));
    EXPECT_EQ(plat::Preferences::getString(SNSLog::SNS_KEY), key);
    EXPECT_EQ(SNSLog::instance->snsGuid, key);
}

TEST_F(SocialShareScene, ThePostRecordReachesTheService) {
    plat::testing::TempFolder store;
    cloudserver::CloudServer server(store.path());
    ASSERT_TRUE(server.start());
    // The address can be read only once the server has started. It is static too, so it is cleared
    // before the expectations below.
    CloudPush::APP_URL = server.baseAddress();
    SNSLog::instance->mobilePlatform = SNSLog::MobilePlatform::Android;
    SNSLog::instance->snsPlatform = SNSLog::SNSPlatform::Twitter;
    SNSLog::instance->sendLog();
    cloudtest::settle(*app);
    CloudPush::APP_URL.clear();
    // A record is the install key followed by the two platform numbers, both 1 here.
    EXPECT_EQ(server.postLog(), std::vector<std::string>{SNSLog::instance->snsGuid + " 1 1"});
    EXPECT_EQ(server.requestCount("snsPostLog.php"), 1);
}

} // namespace
} // namespace vendrel
