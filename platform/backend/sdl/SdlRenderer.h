// SdlRenderer: draws the scene's interface with an SDL renderer: images, raw images, labels and the caret of the
// field being edited.
#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/gui/Color.h"
#include "platform/gui/Texture.h"

namespace plat {

class GameObject;
class Graphic;
class Image;
class InputField;
class Label;
class RawImage;
class Scene;
class SdlFonts;

// Every active root object with an enabled Canvas is drawn, in root order; under it, an object's graphic comes
// before its children and children in sibling order. Inactive objects, disabled graphics and everything under a
// canvas-group alpha of 0 are skipped. Canvas-group alphas (each clamped to [0, 1]) multiply down the tree. An
// enabled RectMask clips its descendants to its rectangle on the screen (nested masks intersect). World units
// are the target's pixels, y up; rotation and scale of every transform are drawn as they are.
//
// Pictures: a Texture's `native` holds an SDL_Surface (see wrap); it is uploaded on first draw and the upload
// dropped once unused for a while. Sprite rectangles and uv rectangles count rows from the picture's bottom.
class SdlRenderer {
public:
    Color background{0xF6 / 255.f, 0xF4 / 255.f, 0xEF / 255.f, 1};

    SdlRenderer(SDL_Renderer* renderer, const SdlFonts& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Brings the layout up to date, clears the target and draws; `seconds` (time since start) blinks the caret.
    void draw(const Scene& scene, double seconds);

    // A texture whose pixels are this surface, which it takes over.
    static std::shared_ptr<Texture> wrap(SDL_Surface* surface, std::string name = {});

    const SdlTextCache& texts() const { return texts_; }

private:
    struct Upload {
        std::weak_ptr<void> pixels;
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
        unsigned version = 0;
    };

    void drawObject(const GameObject& object, float alpha, std::optional<SDL_Rect> clip);
    void drawGraphic(const Graphic& graphic, float alpha);
    void drawImage(const Image& image, float alpha);
    void drawRawImage(const RawImage& image, float alpha);
    void drawLabel(const Label& label, float alpha);
    void drawCaret(const InputField& field, float alpha);
    void setClip(const std::optional<SDL_Rect>& clip);
    SDL_Texture* upload(const Texture& texture);
    void sweepUploads();

    SDL_Renderer* renderer_;
    SdlTextCache texts_;
    std::unordered_map<const void*, Upload> uploads_;
    std::map<std::tuple<int, int, int>, SDL_Texture*> cornerMasks_; // by corner, size and radius in quarter pixels
    long frame_ = 0;
    int height_ = 0; // of the target, for turning y up into SDL's y down
    double seconds_ = 0;
    std::optional<SDL_Rect> clip_;        // as last set on the target
    const InputField* focused_ = nullptr; // the field being edited this frame
};

} // namespace plat
