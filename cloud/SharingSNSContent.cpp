// SharingSNSContent: the post's parts by app language.
#include "cloud/SharingSNSContent.h"

#include <array>
#include <cmath>
#include <random>

#include "platform/media/ImageCodec.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "ui/bridges/ShareAccess.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

using Texts = std::array<const char*, 5>;

// Trailing blanks belong to the texts: they part the text from the first tag.
constexpr Texts english = {
    "Vendrel - the app for those who love to learn ",
    "The app that helps you learn - Vendrel ",
    "Learn faster with Vendrel. Available on iOS and Android. ",
    "Vendrel - Create and memorize all of those important things the easy way! ",
    "Speed up your learning with Vendrel available now. ",
};
constexpr Texts vietnamese = {
    "Vendrel -  ứng dụng cho những người yêu thích học hỏi ",
    "Ứng dụng giúp bạn học tập - Vendrel",
    "Học nhanh hơn với Vendrel. Tương thích trên iOS và Android.",
    "Vendrel - Tạo và ghi nhớ tất cả những điều quan trọng một cách dễ dàng!",
    "Tăng nhanh tốc độ học tập của bạn với Vendrel hiện đã có sẵn.",
};
constexpr Texts korean = {
    "Vendrel - 교육을 사랑하는 사람들을 위한 앱 ",
    "학습에 도움이 되는 앱 - Vendrel",
    "Vendrel로 더 빨리 배우세요. iOS및Android에서 사용 가능",
    "Vendrel - 쉽게 중요한 것들을 만들고 암기하세요!",
    "지금 이용 가능한 Vendrel로 학습 속도를 높이십시오.",
};
constexpr Texts japanese = {
    "覚えたい単語はその場で入力！自分で作る英語教材。「Vendrel」 ",
    "オススメ勉強アプリ。暗記するならこれ。「Vendrel」 ",
    "表に質問、裏に答え。使い方色々、「Vendrel」。iOSとAndroidで好評配信中。 ",
    "５０万人が選んだフラッシュカードアプリ。高評価レビュー多！「Vendrel」 ",
    "「Vendrel」利用者数増大中。 ",
};

// Any key but the three listed, an empty one included, gets the English texts, so a caller needs
// no check of its own. The reference is to a constant that lives as long as the program.
const Texts& textsOf(std::string_view languageKey) {
    if (languageKey == "jpn")
        return japanese;
    if (languageKey == "kor")
        return korean;
    if (languageKey == "vnm")
        return vietnamese;
    return english;
}

} // namespace

void SharingSNSContent::awake() {
    instance = this;
}

void SharingSNSContent::onDestroy() {
    // Another copy may have taken the slot in its own awake; clearing it then would hide a live
    // component.
    if (instance == this)
        instance = nullptr;
}

std::string SharingSNSContent::languageKey() {
    return LocalisationData::languageKey;
}

std::string SharingSNSContent::picturePath(const Picture& picture) {
    return (plat::DataFolder::path() / (picture.name + ".png")).string();
}

// getPostImage returns a path without looking whether the file exists, so the pictures have to be
// on disk before the first share.
void SharingSNSContent::start() {
    for (const Picture* picture : {&imageAssetEN, &imageAssetJP}) {
        if (!picture->pixels || picture->name.empty())
            continue;
        const std::filesystem::path file = picturePath(*picture);
        // The test goes by name alone: new pixels under an old name are not written, so a changed
        // picture needs a new name.
        if (plat::DataFolder::isRegularFile(file))
            continue; // written once; kept from then on
        const std::optional<std::string> png = plat::ImageCodec::encodePng(*picture->pixels);
        // A failure is logged and the loop goes on to the other picture. The file is still
        // missing, so the next start tries again.
        if (!png || !plat::DataFolder::writeFileAtomic(file, *png))
            plat::Log::warning("the share picture " + picture->name + " could not be written");
    }
}

std::string SharingSNSContent::getPostSubject() {
    return "Vendrel";
}

std::string SharingSNSContent::postContent(std::string_view languageKey, float r) {
    const Texts& texts = textsOf(languageKey);
    // Upper bounds are inclusive: 0.2 gives index 0, 0.5 gives 2, and anything above 0.8 gives 4,
    // so the index stays inside the five texts.
    const int index = r <= 0.2f ? 0 : r <= 0.4f ? 1 : r <= 0.6f ? 2 : r <= 0.8f ? 3 : 4;
    return texts[std::size_t(index)];
}

std::string SharingSNSContent::getRandomPostContent() const {
    // Seeded on the first call and shared by later ones, which continue one sequence. It has no
    // lock, so calls should stay on one thread.
    static std::mt19937 generator{std::random_device{}()};
    // Closed at 1: the draw is "between 0 and 1 inclusive".
    const float r = std::uniform_real_distribution<float>(0.f, std::nextafter(1.f, 2.f))(generator);
    return postContent(languageKey(), r);
}

std::vector<std::string> SharingSNSContent::postTags(std::string_view languageKey) {
    // Korean and Vietnamese have texts of their own but share the general tags below.
    if (languageKey == "jpn")
        return {"#アップストア", "#グーグルプレイ", "#無料ダウンロード"};
    return {"#android", "#ios", "#download", "#free"};
}

std::vector<std::string> SharingSNSContent::getPostTags() const {
    return postTags(languageKey());
}

std::string SharingSNSContent::postMessage(const std::string& content, const std::vector<std::string>& tags) {
    std::string message = content;
    // The comma goes before each tag but the first: "Hi " with "#ios" and "#free" gives "Hi
    // #ios,#free". Without tags the content is returned unchanged.
    for (std::size_t i = 0; i < tags.size(); ++i)
        message += (i == 0 ? "" : ",") + tags[i];
    return message;
}

std::string SharingSNSContent::getPostLink() const {
    // The path brings its own leading slash; one at the end of webHost would double it.
    return webHost + (languageKey() == "jpn" ? "/Vendrel/jp" : "/Vendrel");
}

std::string SharingSNSContent::getPostImage() const {
    return picturePath(languageKey() == "jpn" ? imageAssetJP : imageAssetEN);
}

void SharingSNSContent::openShareView() {
    // The registered instance supplies the link and pictures even when the button calls another
    // copy; this object's own scene values serve only when none is registered.
    const SharingSNSContent* content = instance ? instance : this;
    ShareAccess* access = gameObject().scene().findFirst<ShareAccess>();
    if (!access)
        return;
    access->openShareView(getPostSubject(), postMessage(content->getRandomPostContent(), content->getPostTags()),
                          content->getPostLink(), content->getPostImage());
}

} // namespace vendrel
