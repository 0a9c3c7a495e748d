// FileBrowserImageLoader: safe photo name resolution, decode and scale, sprite bookkeeping and the placeholder.
#include "media/FileBrowserImageLoader.h"

#include "media/PhotoDecoder.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/media/ImageCodec.h"
#include "platform/media/PixelTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Resources.h"
#include "platform/store/DataFolder.h"

namespace vendrel {
namespace fs = std::filesystem;
void FileBrowserImageLoader::awake() {
    if (!image)
        image = gameObject().get<plat::Image>();
}

std::optional<fs::path> FileBrowserImageLoader::resolvePhoto(const std::string& name) {
    const fs::path given(name);
    if (!given.is_absolute())
        return plat::DataFolder::resolveIn(plat::DataFolder::path() / "photos", name);
    // A full path is used only when, with links and ".." followed, it still lies inside the data folder.
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(given, ec);
    const fs::path root = ec ? fs::path() : fs::weakly_canonical(plat::DataFolder::path(), ec);
    if (ec || root.empty())
        return std::nullopt;
    const fs::path inside = file.lexically_relative(root);
    if (inside.empty() || inside == "." || *inside.begin() == "..")
        return std::nullopt;
    return file;
}

std::shared_ptr<plat::Texture> FileBrowserImageLoader::loadScaled(const std::string& name, int width) {
    const std::optional<fs::path> file = resolvePhoto(name);
    std::optional<plat::Pixels> scaled = file ? PhotoDecoder::decodeScaled(*file, width) : std::nullopt;
    return scaled ? plat::PixelTexture::make(*scaled) : nullptr;
}

void FileBrowserImageLoader::loadSprite(const std::string& path) {
    if (path.empty() || (isLoaded && !ignoreIsLoaded))
        return;
    show(loadScaled(path, targetWidth));
}

plat::Routine FileBrowserImageLoader::loadInBackground() {
    if (imageURL.empty() || (isLoaded && !ignoreIsLoaded))
        co_return;
    const std::optional<fs::path> file = resolvePhoto(imageURL);
    std::shared_ptr<PhotoDecoder::Job> job = file ? PhotoDecoder::decode(*file, targetWidth) : nullptr;
    pending_ = job;
    // A thumbnail that goes before its photo is decoded leaves the decode undone.
    struct Cancel {
        std::shared_ptr<PhotoDecoder::Job> job;
        ~Cancel() {
            if (job)
                job->cancelled = true;
        }
    } cancel{job};
    while (job && !job->ready)
        co_await plat::nextFrame();
    pending_.reset();
    if (isLoaded && !ignoreIsLoaded)
        co_return;
    show(job && job->pixels ? plat::PixelTexture::make(*job->pixels) : nullptr);
}

void FileBrowserImageLoader::show(std::shared_ptr<plat::Texture> texture) {
    std::shared_ptr<plat::Sprite> sprite;
    if (texture) {
        cleanup();
        texture->name = "Temp_Thumb";
        sprite = plat::PixelTexture::wholeSprite(std::move(texture));
    } else {
        sprite = plat::Resources::current().load<plat::Sprite>("missing_image");
        if (!sprite)
            return;
        if (isLoaded)
            cleanup();
    }
    if (image) {
        image->sprite = std::move(sprite);
        image->setEnabled(true); // an image waiting for its photo may have been off
    }
    isLoaded = true;
}

plat::Routine FileBrowserImageLoader::delayedLoad(float delay) {
    if (isLoaded)
        co_return;
    co_await plat::wait(delay);
    while (isProcessing && !ignoreIsProcessing)
        co_await plat::nextFrame();
    // Cleared however the load ends, so one failed photo cannot hold up every other thumbnail.
    struct Processing {
        Processing() { isProcessing = true; }
        ~Processing() { isProcessing = false; }
    } processing;
    loadSprite(imageURL);
}

std::shared_ptr<plat::Texture> FileBrowserImageLoader::getSizedImage(int customWidth) {
    return loadScaled(imageURL, customWidth);
}

void FileBrowserImageLoader::cleanup() {
    if (!image || !image->sprite)
        return;
    // A texture this loader made has no other holder, so it is freed here (the renderer only watches it); a
    // shared picture such as the placeholder lives on in the resources.
    image->sprite.reset();
    isLoaded = false;
}

std::shared_ptr<plat::Texture> FileBrowserImageLoader::resize(const plat::Texture& source, int newWidth,
                                                              int newHeight) {
    const std::optional<plat::Pixels> pixels = plat::PixelTexture::read(source);
    if (!pixels)
        return nullptr;
    return plat::PixelTexture::make(pixels->resized(newWidth, newHeight));
}

std::shared_ptr<plat::Sprite> FileBrowserImageLoader::missingImage() {
    // A calm grey picture icon: a framed landscape with a sun, 4x4 samples a pixel for smooth edges.
    constexpr int size = 256, samples = 4;
    const std::uint8_t paper[3] = {0xE4, 0xE4, 0xE2}, ink[3] = {0xA9, 0xA9, 0xA6};
    auto inIcon = [](float x, float y) {
        const bool inFrame = x >= 40 && x <= 216 && y >= 56 && y <= 200;
        const bool inBorder = inFrame && !(x >= 52 && x <= 204 && y >= 68 && y <= 188);
        const bool sun = (x - 164) * (x - 164) + (y - 100) * (y - 100) <= 15 * 15;
        // Two hills whose slopes rise one pixel a pixel from the frame's floor.
        const bool hillA = y <= 188 && y >= 100 + std::abs(x - 104);
        const bool hillB = y <= 188 && y >= 132 + std::abs(x - 160);
        return inBorder || (inFrame && (sun || hillA || hillB));
    };
    plat::Pixels pixels(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    covered += inIcon(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples);
            const float t = float(covered) / (samples * samples);
            std::uint8_t* p = pixels.at(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(std::lround(paper[c] + t * (ink[c] - paper[c])));
            p[3] = 0xFF;
        }
    return plat::PixelTexture::wholeSprite(plat::PixelTexture::make(pixels, "missing_image"), "missing_image");
}

} // namespace vendrel
