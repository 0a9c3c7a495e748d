// SharingSNSContent: the app's promotional post for the share sheet: subject, one of five texts in the app language
// drawn at random, hash tags, the product page's link and a picture written once into the data folder.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/Pixels.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class SharingSNSContent : public plat::Component {
public:
    struct Picture {
        std::string name; // its file is "<data folder>/<name>.png"
        std::shared_ptr<const plat::Pixels> pixels;
    };

    static inline SharingSNSContent* instance = nullptr;

    // Scene values.
    Picture imageAssetEN, imageAssetJP;
    std::string webHost = "https://vendrel.app"; // the product pages' host, without a final "/"

    // The share button: composes the post and opens the share sheet through the scene's ShareAccess.
    void openShareView();

    static std::string getPostSubject();
    std::string getRandomPostContent() const;
    std::vector<std::string> getPostTags() const;
    std::string getPostLink() const;
    std::string getPostImage() const;

    // The text of a draw r in [0, 1] for a language key: up to 0.2 the first, up to 0.4 the second, and so on.
    static std::string postContent(std::string_view languageKey, float r);
    static std::vector<std::string> postTags(std::string_view languageKey);
    // The drawn text directly followed by the tags joined by ",".
    static std::string postMessage(const std::string& content, const std::vector<std::string>& tags);

    static void methods(plat::MethodTable<SharingSNSContent>& t) {
        t.add("openShareView", &SharingSNSContent::openShareView);
    }

protected:
    void awake() override;
    void start() override; // writes the picture files that are missing
    void onDestroy() override;

private:
    static std::string languageKey();
    static std::string picturePath(const Picture& picture);
};

} // namespace vendrel
