// SdlTextCache: markup, layout, per-face runs and the composite texture of one text; the cache that keeps them.
#include "platform/backend/sdl/SdlTextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/sdl/SdlFonts.h"
#include "platform/scene/Log.h"

namespace plat {
namespace {

// Turns the shown lines of a label into one texture and keeps it under a byte key built from the
// request. A lookup that misses parses each line's markup, renders the line as pieces of one face
// and style, places them, blends them into one surface and uploads that; a hit only stamps the
// entry with the current frame number. Ending a frame compares those stamps with the frame
// counter, frees what has gone stale and then advances the counter, so it has to come after the
// frame's lookups. A running byte total, changed on every insert and drop, drives the second,
// size-based eviction.
constexpr int largestTexture = 16384; // pixels on a side, where the renderer sets no limit

// Clamping comes first because a value outside 0 to 255 would wrap in the cast to Uint8. Rounding
// makes 0.5 become 128, not 127.
Uint8 channel(float value) {
    return Uint8(std::lround(std::max(0.f, std::min(value, 1.f)) * 255));
}

// A style that holds from a byte of the plain text until the next span.
struct Span {
    // Offsets count bytes of the plain text, after tags are removed. Within one list they start at
    // 0 and strictly rise, which the binary search in renderLines needs.
    std::size_t firstByte = 0;
    FontStyle style = FontStyle::Regular;
    SDL_Color color{};
};

struct Marked {
    std::string plain;
    std::vector<Span> spans;
};

// The match is exact and case-sensitive, so "red" is found while "Red" and an empty name give
// nullopt, and parseMarkup then leaves the tag in the text.
std::optional<SDL_Color> namedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Uint32 rgb;
    };
    static constexpr Named names[] = {
        {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
        {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
        {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
        {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
        {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
    };
    for (const Named& n : names)
        if (n.name == name)
            return SDL_Color{Uint8(n.rgb >> 16), Uint8(n.rgb >> 8), Uint8(n.rgb), 255};
    return std::nullopt;
}

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name, optionally in quotes.
std::optional<SDL_Color> parseColor(std::string_view value) {
    // The size check keeps a lone quote from counting as both the opening and the closing one,
    // which would make the length passed to substr wrap.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty() || value.front() != '#')
        return namedColor(value);
    value.remove_prefix(1);
    // Letting only these lengths through also keeps the two-digit reads below inside the value and
    // the index into parts below 4.
    if (value.size() != 3 && value.size() != 4 && value.size() != 6 && value.size() != 8)
        return std::nullopt;
    const bool shortForm = value.size() <= 4;
    // Alpha starts opaque and is overwritten only when the value has four or eight digits.
    Uint8 parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); i += shortForm ? 1 : 2) {
        unsigned v = 0;
        for (std::size_t k = i; k < i + (shortForm ? 1 : 2); ++k) {
            const char c = value[k];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            v = v * 16 + unsigned(digit);
        }
        // Multiplying by 17 doubles a single digit: A is 10, and 10 * 17 = 170 = 0xAA. In the long
        // form, i moves in steps of two, so i / 2 is the channel.
        parts[shortForm ? i : i / 2] = Uint8(shortForm ? v * 17 : v);
    }
    return SDL_Color{parts[0], parts[1], parts[2], parts[3]};
}

// The text without the tags it understands, and the style of each stretch.
Marked parseMarkup(std::string_view text, SDL_Color base, bool rich) {
    Marked out;
    // This first span means a style is in force at every byte, so spans.back() in restyle and
    // std::prev in renderLines always have an element to use.
    out.spans.push_back({0, FontStyle::Regular, base});
    if (!rich) {
        out.plain = text;
        return out;
    }
    int bold = 0, italic = 0;
    // The base colour stays at the bottom, since a closing tag pops only when more than one colour
    // is stacked; colors.back() is therefore always valid.
    std::vector<SDL_Color> colors{base};
    int sizes = 0;
    auto restyle = [&] {
        // The cast needs FontStyle's values to be bits: 0 regular, 1 bold, 2 italic, 3 both.
        const FontStyle style = FontStyle((bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0));
        Span span{out.plain.size(), style, colors.back()};
        // Tags with no text between them share one offset, so the later style replaces the
        // earlier. In "a<b><i>c" the bold span at byte 1 is overwritten by bold italic, and the
        // offsets keep rising strictly.
        if (out.spans.back().firstByte == span.firstByte)
            out.spans.back() = span;
        else
            out.spans.push_back(span);
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view tag = text.substr(i + 1, close - i - 1);
            bool known = true;
            // Counters let equal tags nest: after two <b>, one </b> still leaves bold on. A
            // closing tag with nothing open, or a colour that does not parse, falls through to
            // unknown and stays visible.
            if (tag == "b")
                ++bold;
            else if (tag == "/b" && bold > 0)
                --bold;
            else if (tag == "i")
                ++italic;
            else if (tag == "/i" && italic > 0)
                --italic;
            else if (tag.starts_with("color=") && parseColor(tag.substr(6)))
                colors.push_back(*parseColor(tag.substr(6)));
            else if (tag == "/color" && colors.size() > 1)
                colors.pop_back();
            else if (tag.starts_with("size="))
                ++sizes;
            else if (tag == "/size" && sizes > 0)
                --sizes;
            else
                known = false;
            if (known) {
                restyle();
                i = close + 1;
                continue;
            }
        }
        // Only one byte is taken, even after an unknown tag, so a real tag further in is still
        // found. In "a < b <b>c" the first '<' pairs with the only '>' and gives the unknown tag "
        // b <b"; the scan then goes on and meets <b> itself.
        out.plain += text[i++];
    }
    return out;
}

// Copies the raw bytes of the value, so T must be trivially copyable and free of padding; the key
// has no use beyond comparison within this process.
template <class T> void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

std::string keyOf(const SdlTextCache::Request& r) {
    std::string key;
    for (const Label::ShownLine& line : r.lines) {
        key += line.text;
        key += '\0';
        appendBytes(key, line.x);
        appendBytes(key, line.top);
        appendBytes(key, line.width);
    }
    key += '\n';
    key += r.font;
    key += '\0';
    appendBytes(key, r.fontSize);
    appendBytes(key, r.alignment);
    appendBytes(key, r.richText);
    appendBytes(key, r.pixelSize);
    // The colour goes in as the rounded bytes that rendering uses, so colours differing by less
    // than a step share one texture.
    const Uint8 rgb[3] = {channel(r.color.r), channel(r.color.g), channel(r.color.b)};
    key.append(reinterpret_cast<const char*>(rgb), 3);
    return key;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A run of one face and style rendered, and where its top-left goes: pixels from the box's top-left corner.
struct Piece {
    SurfacePtr surface;
    // In renderLines, x first counts from the start of the line and is shifted once the line's
    // full width is known.
    int x = 0, y = 0;
};

// Every shown line as rendered runs, baselines aligned to the first face's, each line aligned in its place by its
// rendered width.
std::vector<Piece> renderLines(const SdlTextCache::Request& r, const SdlFonts& fonts) {
    std::vector<Piece> pieces;
    // Converts canvas units to screen pixels: 48 pixels for a font size of 36 gives 4/3. The font
    // size must be above 0, which render checks beforehand.
    const float scale = float(r.pixelSize) / r.fontSize;
    for (const Label::ShownLine& line : r.lines) {
        const SDL_Color base{channel(r.color.r), channel(r.color.g), channel(r.color.b), 255};
        const Marked marked = parseMarkup(line.text, base, r.richText);
        // Chosen from the whole line, so all its runs are drawn with the same Han forms.
        const HanForms han = SdlFonts::hanFormsFor(marked.plain);
        TTF_Font* primary = fonts.face(r.font, 0, FontStyle::Regular, r.pixelSize, han);
        if (!primary)
            return pieces;
        // With a line top at 40 pixels and an ascent of 38 the baseline is 78; a piece from a face
        // with an ascent of 30 then starts at y = 48, so both sit on one baseline.
        const int baseline = int(std::lround(line.top * scale)) + TTF_FontAscent(primary);
        const std::size_t firstPiece = pieces.size();
        int width = 0;
        for (const SdlFonts::Run& run : fonts.runs(marked.plain, r.font)) {
            // Cut the run where the markup changes style.
            std::size_t from = run.firstByte;
            const std::size_t end = from + run.byteCount;
            while (from < end) {
                // Finds the first span that starts after this byte; the one before it holds the
                // style in force here.
                auto span = std::upper_bound(marked.spans.begin(), marked.spans.end(), from,
                                             [](std::size_t byte, const Span& s) { return byte < s.firstByte; });
                const Span& current = *std::prev(span);
                // Stops at the next style change or the end of the run, whichever is nearer. A run
                // over bytes 0 to 4 with bold starting at 2 gives the pieces 0 to 2 and 2 to 4.
                const std::size_t to = span == marked.spans.end() ? end : std::min(end, span->firstByte);
                const std::string text = marked.plain.substr(from, to - from);
                // Advanced before the checks below, because their continue would otherwise repeat
                // the same stretch forever.
                from = to;
                TTF_Font* font = fonts.face(r.font, run.face, current.style, r.pixelSize, han);
                if (text.empty() || !font)
                    continue;
                SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), current.color));
                if (!surface)
                    continue; // a text of zero width
                const int x = width;
                width += surface->w;
                pieces.push_back({std::move(surface), x, baseline - TTF_FontAscent(font)});
            }
        }
        // The room left over in the line's place, shared out by line.align. With a place of 200
        // pixels, a rendered width of 150 and an align of 0.5, the line moves 25 pixels right. A
        // line wider than its place gives a negative value and moves left instead.
        const float place = line.width * scale - float(width);
        const int start = int(std::lround(line.x * scale + place * line.align));
        for (std::size_t k = firstPiece; k < pieces.size(); ++k)
            pieces[k].x += start;
    }
    return pieces;
}

// The pieces blended into one picture no larger than `largest`; `origin` gets the place of its top-left corner.
SurfacePtr compose(const std::vector<Piece>& pieces, SDL_Color color, SDL_Point largest, SDL_Point& origin) {
    // Collects the union of all piece rectangles. The list must not be empty, or these starting
    // values would overflow in the subtraction below; render returns early in that case.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Piece& p : pieces) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.surface->w);
        bottom = std::max(bottom, p.y + p.surface->h);
    }
    // The top-left corner stays put, so a cut loses pixels on the right and at the bottom, where
    // the blit clips them.
    const int width = std::min(right - left, largest.x), height = std::min(bottom - top, largest.y);
    if (width < right - left || height < bottom - top)
        Log::warning("a text is too large for one texture and is cut");
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture) {
        Log::error(std::string("cannot make a text picture: ") + SDL_GetError());
        return picture;
    }
    // Transparent pixels carry the text colour, so blending the runs in leaves no dark fringe at their edges.
    SDL_FillRect(picture.get(), nullptr, SDL_MapRGBA(picture->format, color.r, color.g, color.b, 0));
    for (const Piece& p : pieces) {
        // Made anew for each piece, since SDL_BlitSurface writes the clipped rectangle back into
        // it. Subtracting left and top moves the union's corner to 0, 0.
        SDL_Rect at{p.x - left, p.y - top, p.surface->w, p.surface->h};
        SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(p.surface.get(), nullptr, picture.get(), &at);
    }
    origin = {left, top};
    return picture;
}

} // namespace

// Has to run while the renderer still exists, because SDL_DestroyRenderer frees the renderer's
// textures too.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.text.texture)
            SDL_DestroyTexture(entry.text.texture);
}

namespace {

// Counts four bytes a pixel, so 200 by 50 is 40000. A text without a texture has zero size and
// counts nothing. The casts come before the multiplication so that it is not done in int.
std::size_t bytesOf(const SdlTextCache::Text& text) {
    return std::size_t(text.width) * std::size_t(text.height) * 4;
}

} // namespace

// The reference stays valid while other texts are added, as unordered_map does not move its
// elements, but only until endFrame drops the entry. Empty and failed results are stored as well,
// so they are not rendered again on every frame.
const SdlTextCache::Text& SdlTextCache::get(const Request& request) {
    std::string key = keyOf(request);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::move(key), Entry{render(request), 0}).first;
        bytes_ += bytesOf(it->second.text);
    }
    it->second.lastUsed = frame_;
    return it->second.text;
}

void SdlTextCache::endFrame() {
    // Releases the texture and its share of the total but leaves the map entry, which the caller
    // must erase straight afterwards.
    auto drop = [&](const Entry& entry) {
        if (entry.text.texture)
            SDL_DestroyTexture(entry.text.texture);
        bytes_ -= bytesOf(entry.text);
    };
    std::erase_if(entries_, [&](auto& item) {
        // A text last used in frame 10 is kept through the end of frame 69 and dropped at the end
        // of frame 70.
        if (frame_ - item.second.lastUsed < keptFrames)
            return false;
        drop(item.second);
        return true;
    });
    if (bytes_ > keptBytes) {
        // Holds pointers to the keys inside the map; erasing one entry leaves the pointers to the
        // others valid.
        std::vector<std::pair<long, const std::string*>> unused;
        // Texts used in the frame now ending are left out, so the total can stay above keptBytes
        // when that frame alone needs more.
        for (const auto& [key, entry] : entries_)
            if (entry.lastUsed < frame_)
                unused.emplace_back(entry.lastUsed, &key);
        std::sort(unused.begin(), unused.end());
        for (const auto& [lastUsed, key] : unused) {
            if (bytes_ <= keptBytes)
                break;
            // Erased by iterator, since the key pointer refers into the very entry being removed.
            const auto it = entries_.find(*key);
            drop(it->second);
            entries_.erase(it);
        }
    }
    // Advanced last, so the tests above still see the number that get stamped during this frame.
    ++frame_;
}

// Each early return gives a Text with a null texture and zero size, which keeps the byte total
// right.
SdlTextCache::Text SdlTextCache::render(const Request& r) {
    const SDL_Color base{channel(r.color.r), channel(r.color.g), channel(r.color.b), 255};
    Text out;
    if (r.fontSize <= 0)
        return out;
    const std::vector<Piece> pieces = renderLines(r, fonts_);
    if (pieces.empty())
        return out;

    // One texture per text; the lines are cut to the box already, so the renderer's limit is only a safeguard.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // SDL reports 0 when the renderer states no maximum, and the fallback then applies.
    const SDL_Point largest{info.max_texture_width > 0 ? info.max_texture_width : largestTexture,
                            info.max_texture_height > 0 ? info.max_texture_height : largestTexture};
    SDL_Point origin{};
    const SurfacePtr picture = compose(pieces, base, largest, origin);
    if (!picture)
        return out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, picture.get());
    if (!out.texture) {
        Log::error(std::string("cannot make a text texture: ") + SDL_GetError());
        return out;
    }
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    out.width = picture->w;
    out.height = picture->h;
    // The texture covers only the rendered pieces, not the whole box, so drawing has to add this
    // offset to the box's corner.
    out.offset = {float(origin.x), float(origin.y)};
    ++renders_;
    return out;
}

} // namespace plat
