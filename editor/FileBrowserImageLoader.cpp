// FileBrowserImageLoader: safe photo name resolution, decode and scale, sprite bookkeeping and the placeholder.
#include "editor/FileBrowserImageLoader.h"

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
namespace {

int clampSide(float side) {
    return int(std::max(1.f, std::min(side, float(FileBrowserImageLoader::maxSide))));
}

} // namespace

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
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec))
        return nullptr;
    const plat::ImageCodec::Limits limits;
    if (const auto bytes = fs::file_size(*file, ec); ec || bytes > limits.maxBytes) {
        plat::Log::warning("photo " + file->filename().string() + " is too large to read");
        return nullptr;
    }
    const std::optional<std::string> bytes = plat::DataFolder::readFile(*file);
    std::optional<plat::Pixels> decoded = bytes ? plat::ImageCodec::decode(*bytes, limits) : std::nullopt;
    if (!decoded)
        return nullptr;
    const int newWidth = clampSide(float(width));
    const int newHeight = clampSide(float(newWidth) / float(decoded->width) * float(decoded->height));
    plat::Pixels scaled = decoded->resized(newWidth, newHeight);
    decoded.reset(); // the full-size picture goes at once, before the texture copy is made
    return plat::PixelTexture::make(scaled);
}

void FileBrowserImageLoader::loadSprite(const std::string& path) {
    if (path.empty() || (isLoaded && !ignoreIsLoaded))
        return;
    std::shared_ptr<plat::Sprite> sprite;
    if (std::shared_ptr<plat::Texture> texture = loadScaled(path, targetWidth)) {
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
    if (image)
        image->sprite = std::move(sprite);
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
