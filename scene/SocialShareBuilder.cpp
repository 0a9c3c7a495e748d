// SocialShareBuilder: the post's pictures are drawn here, two flashcards on the app's colours.
#include "scene/SocialShareBuilder.h"

#include "cloud/SNSLog.h"
#include "cloud/SharingSNSContent.h"
#include "platform/scene/Scene.h"
#include "ui/bridges/ShareAccess.h"

namespace vendrel {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

void fillRect(plat::Pixels& p, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* px = p.at(x, y);
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
        }
}

// A back card turned a little behind a front card, on a plain ground; 1200 x 630, the usual size of a link picture.
std::shared_ptr<const plat::Pixels> postPicture(Rgb ground, Rgb back, Rgb front) {
    auto p = std::make_shared<plat::Pixels>(1200, 630);
    fillRect(*p, 0, 0, 1200, 630, ground);
    fillRect(*p, 420, 110, 900, 450, back);
    fillRect(*p, 300, 180, 780, 520, front);
    return p;
}

} // namespace

void SocialShareBuilder::build(plat::Scene& scene) {
    plat::GameObject& object = scene.create(ShareAccess::OBJECT_NAME);
    object.add<ShareAccess>();
    SharingSNSContent& content = object.add<SharingSNSContent>();
    content.imageAssetEN = {"sns_post_en", postPicture({19, 124, 116}, {178, 223, 219}, {255, 255, 255})};
    content.imageAssetJP = {"sns_post_jp", postPicture({19, 124, 116}, {255, 205, 210}, {255, 255, 255})};
    object.add<SNSLog>(); // the platform codes stay None: a desktop post names neither
}

} // namespace vendrel
