// SocialShareBuilder: the object that composes the app's social post, answers the share sheet and logs the post.
#pragma once

namespace plat {
class Scene;
}

namespace vendrel {

class SocialShareBuilder {
public:
    // "ShareAccess": the share sheet's answers, the post's content and its log record.
    static void build(plat::Scene& scene);
};

} // namespace vendrel
