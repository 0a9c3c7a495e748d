// SdlRenderer: the walk over the tree, and how each graphic becomes rectangles, textured quads or anti-aliased
// meshes on the target.
#include "platform/backend/sdl/SdlRenderer.h"


#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/backend/sdl/SdlFonts.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

constexpr long keptUploadFrames = 120;
constexpr int largestPixelSize = 1024; // of a text; larger ones are drawn scaled up
constexpr double caretBlinkSeconds = 0.53;

float clamp01(float v) {
    return std::max(0.f, std::min(v, 1.f));
}

SDL_Color toSdl(const Color& c, float alpha) {
    auto channel = [](float v) { return Uint8(std::lround(clamp01(v) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(clamp01(c.a) * alpha)};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A rectangle in texture coordinates: u across, v down from the top row, both from 0 to 1.
struct Uv {
    float u = 0, v = 0, width = 1, height = 1;
};

using CornerKey = std::tuple<int, int, int>; // corner, size, radius in quarter pixels
using CornerMasks = std::map<CornerKey, SDL_Texture*>;

// Where the local points of one transform land on the target (SDL's y grows downwards).
class Placement {
public:
    Placement(const Affine& world, float targetHeight) : world_(world), height_(targetHeight) {}

    SDL_FPoint operator()(float x, float y) const {
        const Vec3 p = world_.apply({x, y, 0});
        return {p.x, height_ - p.y};
    }
    // Upright and unmirrored: local rectangles stay target rectangles.
    bool upright() const {
        constexpr float tolerance = 1e-5f;
        return std::fabs(world_.x.y) < tolerance && std::fabs(world_.y.x) < tolerance && world_.x.x > 0 &&
               world_.y.y > 0;
    }
    // Local units per target pixel along each axis.
    float pixelX() const { return 1 / std::max(world_.x.xy().length(), 1e-6f); }
    float pixelY() const { return 1 / std::max(world_.y.xy().length(), 1e-6f); }

private:
    const Affine& world_;
    float height_;
};

// Triangles of a rectangle, its corners rounded by `radius`, with a one-pixel rim that fades to transparent so
// curved and slanted edges come out smooth.
void smoothRect(const Placement& place, Rect r, float radius, const Uv& uv, SDL_Color color,
                std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    radius = std::max(0.f, std::min({radius, r.width / 2, r.height / 2}));
    const float halfX = place.pixelX() / 2, halfY = place.pixelY() / 2;
    struct Point {
        float x, y, nx, ny; // a point of the outline and its outward direction (in half pixels)
    };
    std::vector<Point> outline;
    const float cx[4] = {r.xMax() - radius, r.xMax() - radius, r.xMin() + radius, r.xMin() + radius};
    const float cy[4] = {r.yMin() + radius, r.yMax() - radius, r.yMax() - radius, r.yMin() + radius};
    const bool square = radius < std::max(halfX, halfY);
    const float radiusPixels = radius / std::min(place.pixelX(), place.pixelY());
    const int segments = square ? 0 : std::clamp(int(std::ceil(std::sqrt(radiusPixels) * 2.2f)), 2, 32);
    for (int corner = 0; corner < 4; ++corner) {
        if (square) {
            const float sx = corner < 2 ? 1.f : -1.f, sy = corner == 1 || corner == 2 ? 1.f : -1.f;
            outline.push_back({cx[corner], cy[corner], sx, sy});
            continue;
        }
        for (int i = 0; i <= segments; ++i) {
            const double angle = (corner * 90.0 - 90.0 + 90.0 * i / segments) * M_PI / 180.0;
            const float nx = float(std::cos(angle)), ny = float(std::sin(angle));
            outline.push_back({cx[corner] + nx * radius, cy[corner] + ny * radius, nx, ny});
        }
    }
    SDL_Color clear = color;
    clear.a = 0;
    auto vertex = [&](float x, float y, SDL_Color c) {
        // The rim lies half a pixel outside the rectangle; it takes the edge's texels (SDL refuses uv outside 0..1).
        const float u = uv.u + clamp01((x - r.x) / r.width) * uv.width;
        const float v = uv.v + clamp01((r.yMax() - y) / r.height) * uv.height;
        vertices.push_back({place(x, y), c, {u, v}});
    };
    const int base = int(vertices.size());
    const int n = int(outline.size());
    vertex(r.center().x, r.center().y, color);
    for (const Point& p : outline)
        vertex(p.x - p.nx * halfX, p.y - p.ny * halfY, color);
    for (const Point& p : outline)
        vertex(p.x + p.nx * halfX, p.y + p.ny * halfY, clear);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int inner = base + 1, outer = base + 1 + n;
        indices.insert(indices.end(), {base, inner + i, inner + j});
        indices.insert(indices.end(), {inner + i, outer + i, outer + j});
        indices.insert(indices.end(), {inner + i, outer + j, inner + j});
    }
}

// A white picture of a rounded corner's coverage, `size` pixels square, the circle's centre `radius` pixels in
// from both edges; corner 0 is the top-left one, 1 top-right, 2 bottom-left, 3 bottom-right. (Each corner has
// its own picture: SDL's flipped copies may reach a pixel too far, which shows where translucent corners meet.)
SDL_Texture* cornerMask(SDL_Renderer* renderer, CornerMasks& masks, int corner, int size, float radius) {
    const CornerKey key{corner, size, int(std::lround(radius * 4))}; // radii a quarter pixel apart look alike
    if (auto it = masks.find(key); it != masks.end())
        return it->second;
    radius = float(std::get<2>(key)) / 4;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            const float fromLeft = float(corner % 2 == 0 ? x : size - 1 - x) + 0.5f;
            const float fromTop = float(corner < 2 ? y : size - 1 - y) + 0.5f;
            const float dx = radius - fromLeft, dy = radius - fromTop;
            const float coverage = dx <= 0 || dy <= 0 ? 1 : clamp01(radius - std::hypot(dx, dy) + 0.5f);
            row[x] = Uint32(std::lround(coverage * 255)) << 24 | 0xFFFFFF;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    masks.emplace(key, texture);
    return texture;
}

// The target pixels a shape from `from` to `to` covers: edges rounded to whole pixels, so neighbours meet without
// seams, and never thinner than one pixel, so hairlines stay.
SDL_Rect wholePixels(SDL_FPoint from, SDL_FPoint to) {
    const int x0 = int(std::lround(from.x)), y0 = int(std::lround(from.y));
    const int x1 = std::max(x0 + 1, int(std::lround(to.x))), y1 = std::max(y0 + 1, int(std::lround(to.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// An upright rectangle of colour, its corners rounded by `radius` pixels with coverage pictures.
void fillUpright(SDL_Renderer* renderer, CornerMasks& masks, SDL_Rect r, float radius, SDL_Color color) {
    const float pixels = std::min({radius, float(r.w) / 2, float(r.h) / 2});
    const int c = std::min(int(std::ceil(pixels)), std::min(r.w, r.h) / 2); // the corner squares' size
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    if (c <= 0) {
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    const SDL_Rect bands[] = {
        {r.x + c, r.y, r.w - 2 * c, r.h}, {r.x, r.y + c, c, r.h - 2 * c}, {r.x + r.w - c, r.y + c, c, r.h - 2 * c}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) // an empty rectangle still fills a line of pixels on some renderers
            SDL_RenderFillRect(renderer, &band);
    const SDL_Point corners[] = {
        {r.x, r.y}, {r.x + r.w - c, r.y}, {r.x, r.y + r.h - c}, {r.x + r.w - c, r.y + r.h - c}};
    for (int k = 0; k < 4; ++k) {
        if (SDL_Texture* mask = cornerMask(renderer, masks, k, c, pixels)) {
            SDL_SetTextureColorMod(mask, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(mask, color.a);
            const SDL_Rect at{corners[k].x, corners[k].y, c, c};
            SDL_RenderCopy(renderer, mask, nullptr, &at);
        }
    }
}

// Part of a texture, tinted, copied onto an upright rectangle.
void copyUpright(SDL_Renderer* renderer, SDL_Texture* texture, const Uv& uv, SDL_Rect target, SDL_Color color) {
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect source{int(std::lround(uv.u * float(width))), int(std::lround(uv.v * float(height))),
                          std::max(1, int(std::lround(uv.width * float(width)))),
                          std::max(1, int(std::lround(uv.height * float(height))))};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer, texture, &source, &target);
}

// A local rectangle of a transform painted with a colour, or with part of a texture tinted by it. Upright shapes
// go to SDL's rectangle and copy calls in whole pixels (1:1 textures stay sharp; rounded corners come from
// coverage pictures, which every renderer blends alike); turned or mirrored shapes and rounded pictures become
// meshes with a soft rim.
void paint(SDL_Renderer* renderer, CornerMasks& masks, const Placement& place, Rect r, float radius,
           SDL_Texture* texture, const Uv& uv, SDL_Color color) {
    if (r.width <= 0 || r.height <= 0 || color.a == 0)
        return;
    if (place.upright() && (radius <= 0 || !texture)) {
        const SDL_FPoint topLeft = place(r.xMin(), r.yMax()), bottomRight = place(r.xMax(), r.yMin());
        if (!texture) {
            fillUpright(renderer, masks, wholePixels(topLeft, bottomRight), radius / place.pixelX(), color);
        } else {
            // Whole-pixel position and size (not edges), so a text drawn 1:1 keeps its exact size.
            const SDL_FPoint size{bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
            const SDL_Rect at{int(std::lround(topLeft.x)), int(std::lround(topLeft.y)),
                              std::max(1, int(std::lround(size.x))), std::max(1, int(std::lround(size.y)))};
            copyUpright(renderer, texture, uv, at, color);
        }
        return;
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    smoothRect(place, r, radius, uv, color, vertices, indices);
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255); // the vertices carry the tint
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size())) != 0)
        Log::error(std::string("cannot draw a shape: ") + SDL_GetError());
}

// The largest rectangle of the aspect (width / height) centred in `r`.
Rect fitted(Rect r, float aspect) {
    if (r.width / r.height > aspect) {
        const float width = r.height * aspect;
        return {r.x + (r.width - width) / 2, r.y, width, r.height};
    }
    const float height = r.width / aspect;
    return {r.x, r.y + (r.height - height) / 2, r.width, height};
}

// The number of code points before a position counted in UTF-16 units.
int codePointsBefore(const std::string& text, int utf16Position) {
    const std::u16string units = Unicode::toUtf16(text);
    int count = 0;
    for (std::size_t i = 0; i < units.size() && int(i) < utf16Position; ++i)
        count += (units[i] & 0xFC00) != 0xDC00; // a low surrogate belongs to the code point before it
    return count;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SdlFonts& fonts)
    : renderer_(renderer), texts_(renderer, fonts) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, upload] : uploads_)
        SDL_DestroyTexture(upload.texture);
    for (auto& [key, mask] : cornerMasks_)
        if (mask)
            SDL_DestroyTexture(mask);
}

std::shared_ptr<Texture> SdlRenderer::wrap(SDL_Surface* surface, std::string name) {
    if (!surface)
        return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->width = surface->w;
    texture->height = surface->h;
    texture->name = std::move(name);
    texture->native = std::shared_ptr<void>(surface, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
    return texture;
}

void SdlRenderer::draw(const Scene& scene, double seconds) {
    seconds_ = seconds;
    SDL_GetRendererOutputSize(renderer_, nullptr, &height_);
    Canvas::forceUpdateCanvases();

    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    const SDL_Color clear = toSdl(background, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    focused_ = nullptr;
    if (const EventSystem* events = EventSystem::current(); events && events->currentSelected())
        if (const InputField* field = events->currentSelected()->get<InputField>(); field && field->isFocused())
            focused_ = field;

    for (int i = 0; i < scene.rootCount(); ++i) {
        const GameObject& root = scene.root(i);
        const Canvas* canvas = RectTransform::of(root).canvas();
        if (canvas && canvas->enabled())
            drawObject(root, 1, std::nullopt);
    }
    setClip(std::nullopt);
    texts_.endFrame();
    sweepUploads();
    ++frame_;
}

void SdlRenderer::drawObject(const GameObject& object, float alpha, std::optional<SDL_Rect> clip) {
    if (!object.activeSelf() || object.destroyed())
        return;
    const RectTransform& rect = RectTransform::of(object);
    if (const CanvasGroup* group = rect.canvasGroup(); group && group->enabled())
        alpha *= clamp01(group->alpha);
    if (alpha <= 0)
        return;
    if (const Graphic* graphic = rect.graphic(); graphic && graphic->enabled())
        drawGraphic(*graphic, alpha);

    std::optional<SDL_Rect> inner = clip;
    if (const RectMask* mask = rect.mask(); mask && mask->enabled()) {
        const auto corners = rect.getWorldCorners();
        float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
        for (const Vec3& c : corners) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        const int x0 = int(std::lround(left)), y0 = int(std::lround(float(height_) - top));
        SDL_Rect own{x0, y0, int(std::lround(right)) - x0, int(std::lround(float(height_) - bottom)) - y0};
        SDL_Rect both = own;
        if (clip && !SDL_IntersectRect(&*clip, &own, &both))
            both = {0, 0, 0, 0};
        if (both.w <= 0 || both.h <= 0)
            return; // nothing under the mask can show
        inner = both;
    }
    for (int i = 0; i < object.childCount(); ++i) {
        setClip(inner);
        drawObject(object.child(i), alpha, inner);
    }
    setClip(clip);
    if (focused_ && &focused_->gameObject() == &object)
        drawCaret(*focused_, alpha);
}

void SdlRenderer::drawGraphic(const Graphic& graphic, float alpha) {
    if (const auto* label = dynamic_cast<const Label*>(&graphic))
        drawLabel(*label, alpha);
    else if (const auto* image = dynamic_cast<const Image*>(&graphic))
        drawImage(*image, alpha);
    else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic))
        drawRawImage(*raw, alpha);
}

void SdlRenderer::drawImage(const Image& image, float alpha) {
    const RectTransform& rect = image.rectTransform();
    Rect r = rect.rect();
    SDL_Texture* texture = nullptr;
    Uv uv;
    if (image.sprite && image.sprite->texture && (texture = upload(*image.sprite->texture))) {
        const Texture& pixels = *image.sprite->texture;
        Rect part = image.sprite->rect;
        if (part.width <= 0 || part.height <= 0)
            part = {0, 0, float(pixels.width), float(pixels.height)};
        const float w = float(std::max(1, pixels.width)), h = float(std::max(1, pixels.height));
        uv = {part.x / w, (h - part.yMax()) / h, part.width / w, part.height / h};
        if (image.preserveAspect && r.width > 0 && r.height > 0)
            r = fitted(r, part.width / part.height);
    }
    paint(renderer_, cornerMasks_, Placement(rect.localToWorld(), float(height_)), r, image.cornerRadius, texture, uv,
          toSdl(image.color, alpha));
}

void SdlRenderer::drawRawImage(const RawImage& image, float alpha) {
    SDL_Texture* texture = image.texture ? upload(*image.texture) : nullptr;
    if (!texture)
        return;
    const RectTransform& rect = image.rectTransform();
    const Rect& part = image.uvRect;
    const Uv uv{clamp01(part.x), clamp01(1 - part.yMax()), clamp01(part.width), clamp01(part.height)};
    paint(renderer_, cornerMasks_, Placement(rect.localToWorld(), float(height_)), rect.rect(), 0, texture, uv,
          toSdl(image.color, alpha));
}

void SdlRenderer::drawLabel(const Label& label, float alpha) {
    const RectTransform& rect = label.rectTransform();
    const Placement place(rect.localToWorld(), float(height_));
    const Rect r = rect.rect();
    const float size = label.shownFontSize();
    const int pixelSize = std::min(largestPixelSize, int(std::lround(size / place.pixelX())));
    const SDL_Color tint{255, 255, 255, toSdl(label.color, alpha).a};
    if (pixelSize < 1 || tint.a == 0 || label.shownLines().empty())
        return;
    // Lines placed from the first one's top, so a text scrolled by less than a line keeps its texture.
    SdlTextCache::Request request{label.shownLines(), label.font, size,       label.alignment,
                                  label.richText,     pixelSize,  label.color};
    const float firstTop = request.lines.front().top;
    for (Label::ShownLine& line : request.lines)
        line.top -= firstTop;
    const SdlTextCache::Text& text = texts_.get(request);
    if (!text.texture)
        return;
    const float scale = float(pixelSize) / size; // texture pixels per local unit
    const Rect area{r.x + text.offset.x / scale, r.yMax() - firstTop - (text.offset.y + float(text.height)) / scale,
                    float(text.width) / scale, float(text.height) / scale};
    // Ink past the box (a glyph that overhangs, a line half scrolled in) is cut at the box's edges.
    const std::optional<SDL_Rect> outer = clip_;
    if (place.upright()) {
        const auto corners = rect.getWorldCorners();
        const int x0 = int(std::lround(std::min(corners[0].x, corners[2].x)));
        const int x1 = int(std::lround(std::max(corners[0].x, corners[2].x)));
        const int y0 = int(std::lround(float(height_) - std::max(corners[0].y, corners[2].y)));
        const int y1 = int(std::lround(float(height_) - std::min(corners[0].y, corners[2].y)));
        SDL_Rect own{x0, y0, x1 - x0, y1 - y0};
        if (outer && !SDL_IntersectRect(&*outer, &own, &own))
            return;
        setClip(own);
    }
    paint(renderer_, cornerMasks_, place, area, 0, text.texture, {}, tint);
    setClip(outer);
}

void SdlRenderer::drawCaret(const InputField& field, float alpha) {
    const Label* label = field.textComponent.get();
    if (!label || !label->isActiveAndEnabled() || std::fmod(seconds_, 2 * caretBlinkSeconds) >= caretBlinkSeconds)
        return;
    const RectTransform& rect = label->rectTransform();
    const Rect r = rect.rect();
    const TextLayout& layout = label->layout();
    const int caret = codePointsBefore(field.text(), field.caretPosition());

    // The line holding the caret: the last one starting at or before it (a caret after a line feed starts the next).
    const Vec2 offset = label->shownOffset();
    float x = r.width * horizontalFraction(label->alignment);
    float top = (r.height - layout.lineHeight) * verticalFraction(label->alignment);
    const TextLayout::Line* holding = nullptr;
    for (const TextLayout::Line& line : layout.lines) {
        if (line.firstCharacterIndex > caret)
            break;
        holding = &line;
    }
    if (holding) {
        x = label->caretX(*holding, caret) + offset.x;
        top = holding->top + offset.y;
    }
    const Placement place(rect.localToWorld(), float(height_));
    const float width = 2 * place.pixelX();
    const Rect bar{r.x + x - width / 2, r.yMax() - top - layout.lineHeight, width, layout.lineHeight};
    paint(renderer_, cornerMasks_, place, bar, 0, nullptr, {}, toSdl(label->color, alpha));
}

void SdlRenderer::setClip(const std::optional<SDL_Rect>& clip) {
    if (clip.has_value() == clip_.has_value() && (!clip || sameRect(*clip, *clip_)))
        return;
    clip_ = clip;
    SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
    if (!texture.native)
        return nullptr;
    const void* key = texture.native.get();
    auto it = uploads_.find(key);
    const auto sameOwner = [&](const std::weak_ptr<void>& held) {
        return !held.owner_before(texture.native) && !texture.native.owner_before(held);
    };
    // Freed pixels with new ones at the same address, or pixels changed in place: made again.
    if (it != uploads_.end() && (!sameOwner(it->second.pixels) || it->second.version != texture.version)) {
        SDL_DestroyTexture(it->second.texture);
        uploads_.erase(it);
        it = uploads_.end();
    }
    if (it == uploads_.end()) {
        SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, static_cast<SDL_Surface*>(texture.native.get()));
        if (!made) {
            Log::error("cannot upload the picture \"" + texture.name + "\": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        it = uploads_.emplace(key, Upload{texture.native, made, frame_, texture.version}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

void SdlRenderer::sweepUploads() {
    std::erase_if(uploads_, [&](auto& item) {
        const Upload& upload = item.second;
        if (!upload.pixels.expired() && frame_ - upload.lastUsed < keptUploadFrames)
            return false;
        SDL_DestroyTexture(upload.texture);
        return true;
    });
}

} // namespace plat
