// SdlFonts: the Noto faces through SDL2_ttf, the fallback chain that picks a face for every code point, and the
// text metrics labels are laid out with.
#pragma once
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/gui/TextMetrics.h"

namespace plat {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// Which regional forms the CJK faces draw Han characters in.
enum class HanForms { Japanese = 0, Korean = 1 };

// A font id names a chain of faces: "sans" (Noto Sans, then CJK, Arabic, Hebrew, Devanagari, Thai and symbol
// faces), "serif" (the serif faces where Noto has them, then the sans chain), or a font file's name or path, which
// goes in front of the sans chain. Each code point is drawn by the first face of the chain that has it; when none
// has it, the first face draws its missing-glyph box, so a text is never blank. Faces are opened on first use.
class SdlFonts : public TextMetrics {
public:
    // A stretch of a text that one face draws; `face` indexes the font's chain.
    struct Run {
        std::size_t firstByte = 0, byteCount = 0;
        int face = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };

    static std::vector<std::filesystem::path> defaultFolders();

    // Looks for the face files in these folders (the first that has a file wins).
    explicit SdlFonts(std::vector<std::filesystem::path> folders = defaultFolders());
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    float advance(char32_t codePoint, std::string_view font, float size) const override;
    float lineHeight(std::string_view font, float size) const override;

    // The text cut into runs of one face each. Spaces, combining marks and joiners stay in the run before them when
    // its face has them, so a script's words are shaped together.
    std::vector<Run> runs(std::string_view text, std::string_view font) const;
    // A face of the font's chain at a pixel size, opened on first use; nullptr when its file does not open. A style
    // without a file of its own is made from the regular face by SDL_ttf. One font object serves every size of a
    // face and style: it has the size asked for last, so use it before asking for another size.
    TTF_Font* face(std::string_view font, int face, FontStyle style, int pixelSize, HanForms han) const;
    // Korean forms for a text with Hangul in it, else Japanese.
    static HanForms hanFormsFor(std::string_view text);

private:
    struct Face {
        std::array<std::filesystem::path, 4> files; // by FontStyle; empty: the regular file with a made style
        bool cjk = false;                           // a collection with one face per HanForms value
        const char* script = nullptr;               // ISO 15924 code for the shaper where the face needs one
    };
    struct Pick {
        int face = 0;
        float advance = 0; // in ems
    };
    struct Chain {
        std::vector<const Face*> faces;
        std::unordered_map<char32_t, Pick> picks;
    };
    // Face, style, collection index, and whether it is the one kept at the reference size for measuring (drawing
    // fonts change size as asked, so a file is open at most twice per style).
    using OpenKey = std::tuple<const Face*, int, int, bool>;
    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
    };

    std::filesystem::path find(std::string_view fileName) const;
    void addFace(std::vector<Face>& faces, std::string_view regular, std::string_view bold = {},
                 std::string_view italic = {}, std::string_view boldItalic = {}, bool cjk = false,
                 const char* script = nullptr);
    Chain& chain(std::string_view font) const;
    const Pick& pick(Chain& chain, char32_t codePoint) const;
    bool provides(const Face* face, char32_t codePoint) const;
    Open& open(const Face* face, FontStyle style, HanForms han, bool forMeasuring) const;
    TTF_Font* measuring(const Face* face) const {
        return open(face, FontStyle::Regular, HanForms::Japanese, true).font;
    }

    std::vector<std::filesystem::path> folders_;
    std::vector<Face> sans_, serif_;
    mutable std::vector<std::unique_ptr<Face>> custom_;
    mutable std::map<std::string, Chain, std::less<>> chains_;
    mutable std::map<OpenKey, Open> open_;
};

} // namespace plat
