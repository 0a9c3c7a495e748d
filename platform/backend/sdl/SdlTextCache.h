// SdlTextCache: label texts rendered into textures, one per distinct look, kept while labels keep showing them.
#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/Color.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextAnchor.h"
#include "platform/input/Vec2.h"

namespace plat {

class SdlFonts;

// A label's shown lines (laid out, reordered and cut to its box by the label) are cut into runs of one face each,
// and every run rendered with TTF_RenderUTF8_Blended at the label's pixel size, baselines aligned. The runs of a
// line are placed by their rendered widths, aligned within the line's place as the label's alignment says, so a
// texture is never larger than the part of the label that shows. Rich text
// understands <b>, <i>, <color=#RRGGBB[AA]|name> and <size=N> (the size tag is not drawn and changes nothing);
// other tags show as written.
class SdlTextCache {
public:
    struct Request {
        std::vector<Label::ShownLine> lines; // in canvas units from the box's top-left corner
        std::string font;
        float fontSize = 36; // the size the lines were laid out at
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = false;
        int pixelSize = 36; // the font size on the screen
        Color color;        // its alpha plays no part: the renderer fades the texture as a whole
    };
    struct Text {
        SDL_Texture* texture = nullptr; // nullptr: nothing to draw
        int width = 0, height = 0;      // pixels
        Vec2 offset;                    // the texture's top-left from the box's top-left corner, pixels down
    };

    SdlTextCache(SDL_Renderer* renderer, const SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The rendered text, made now unless an earlier request looked the same.
    const Text& get(const Request& request);
    // Ends a frame: texts no request asked for during the last `keptFrames` frames are freed, and while the
    // textures take more than `keptBytes`, the longest unused others too (a text scrolling by makes many).
    void endFrame();

    static constexpr long keptFrames = 60;
    static constexpr std::size_t keptBytes = std::size_t(64) << 20;
    long renderCount() const { return renders_; } // textures made so far
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Text text;
        long lastUsed = 0;
    };

    Text render(const Request& request);

    SDL_Renderer* renderer_;
    const SdlFonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t bytes_ = 0; // of the textures held
    long frame_ = 0, renders_ = 0;
};

} // namespace plat
