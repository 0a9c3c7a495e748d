// FileBrowserImageLoader: the one photo loader of the app; shows a photo of the photos folder, scaled to a fixed
// width, on an image, or the "missing_image" picture when the photo cannot be shown.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "media/PhotoDecoder.h"
#include "platform/gui/Image.h"
#include "platform/gui/Sprite.h"
#include "platform/gui/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace vendrel {

class FileBrowserImageLoader : public plat::Component {
public:
    plat::Ref<plat::Image> image;            // receives the sprite; the image on this object when the scene sets none
    std::string imageURL;                    // the photo of the delayed load and of getSizedImage
    bool isLoaded = false;                   // the image shows a sprite made by this loader
    bool ignoreIsLoaded = true;              // false: loadSprite does nothing while isLoaded is set
    static inline bool isProcessing = false; // some loader of the app is decoding in a delayed load
    bool ignoreIsProcessing = true;          // false: the delayed load waits while isProcessing is set
    int targetWidth = 512;                   // width in pixels of the texture made

    // Texture sizes are kept in 1..maxSide, so a very wide or very tall photo makes neither an empty nor a huge one.
    static constexpr int maxSide = 4096;

    // Shows the photo `path` on the image at once; an empty path changes nothing.
    void loadSprite(const std::string& path);
    // Loads imageURL after `delay` seconds, one decode of the whole app at a time for loaders that ask for it.
    plat::Routine delayedLoad(float delay);
    // Loads imageURL with the decode on a worker thread; the sprite shows on a later frame.
    plat::Routine loadInBackground();
    // A background load is under way.
    bool isLoading() const { return pending_ && !pending_->ready; }
    // A new texture of imageURL, `customWidth` pixels wide and owned by the caller; nullptr when it cannot be read.
    std::shared_ptr<plat::Texture> getSizedImage(int customWidth);
    // Takes the sprite off the image; a texture this loader made is freed with it.
    void cleanup();

    // A new texture of the given size holding the source scaled to it; nullptr when the source has no pixels.
    static std::shared_ptr<plat::Texture> resize(const plat::Texture& source, int newWidth, int newHeight);

    // The photo file a photo name stands for: a bare name inside the photos folder, or a full path that lies
    // inside the data folder; anything else is nullopt, a missing photo.
    static std::optional<std::filesystem::path> resolvePhoto(const std::string& name);

    // The placeholder picture for a photo that cannot be shown (registered by the scene as "missing_image").
    static std::shared_ptr<plat::Sprite> missingImage();

protected:
    void awake() override;

private:
    // Shows the texture, or the placeholder when there is none.
    void show(std::shared_ptr<plat::Texture> texture);

    std::shared_ptr<PhotoDecoder::Job> pending_;
    // The photo decoded and scaled to `width`, its height following the photo's shape; nullptr when it cannot be.
    static std::shared_ptr<plat::Texture> loadScaled(const std::string& name, int width);
};

} // namespace vendrel
