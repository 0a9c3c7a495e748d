// SdlFonts: finding the Noto files, choosing faces per code point, and measuring at a large reference size so
// advances scale to any size without rounding.
#include "platform/backend/sdl/SdlFonts.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <climits>
#include <system_error>

#include "platform/scene/Log.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

// Picks a font face for each code point and measures it without tying the result to a pixel size.
// A font name becomes a chain of faces in order of preference, pick() caches which link of the
// chain serves a code point and how wide it is, and runs() cuts a text into stretches that share a
// link. A caller then passes a run's face index to face(), with the same font name, to get the
// handle for drawing. Chains, picks and opened fonts are caches filled on first use, even from
// const methods.
constexpr int referenceSize = 128; // pixels per em that metrics are read at

bool isControl(char32_t c) {
    // Covers 0x00 to 0x1F and 0x7F to 0x9F; 0xA0, the no-break space, is outside.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool invisible(char32_t c) {
    // Tab is let through because pick() gives it the width of a space.
    return (isControl(c) && c != '\t') || u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Code points that belong with the run before them rather than starting a run in another face.
bool clings(char32_t c) {
    const int8_t type = u_charType(UChar32(c));
    return u_isUWhiteSpace(UChar32(c)) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_ENCLOSING_MARK || invisible(c);
}

} // namespace

std::vector<std::filesystem::path> SdlFonts::defaultFolders() {
    return {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
}

SdlFonts::SdlFonts(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
    if (TTF_Init() != 0)
        Log::error(std::string("cannot start the font renderer: ") + TTF_GetError());

    // Order is preference: pick() takes the first face that has the code point, so Noto Sans
    // serves what it can before the CJK and other faces are asked.
    addFace(sans_, "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf", "NotoSans-BoldItalic.ttf");
    addFace(sans_, "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", {}, {}, true);
    addFace(sans_, "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", {}, {}, false, "Arab");
    addFace(sans_, "NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf");
    addFace(sans_, "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", {}, {}, false, "Deva");
    addFace(sans_, "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", {}, {}, false, "Thai");
    addFace(sans_, "NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Bold.ttf");
    addFace(sans_, "NotoSansSymbols2-Regular.ttf");
    addFace(sans_, "NotoSansMath-Regular.ttf");

    addFace(serif_, "NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf", "NotoSerif-Italic.ttf", "NotoSerif-BoldItalic.ttf");
    addFace(serif_, "NotoSerifCJK-Regular.ttc", "NotoSerifCJK-Bold.ttc", {}, {}, true);
    addFace(serif_, "NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf", {}, {}, false, "Arab");
    addFace(serif_, "NotoSerifHebrew-Regular.ttf", "NotoSerifHebrew-Bold.ttf");
    addFace(serif_, "NotoSerifDevanagari-Regular.ttf", "NotoSerifDevanagari-Bold.ttf", {}, {}, false, "Deva");
    // addFace skips missing files, so without Noto Sans the front would be another face or the
    // list would be empty; both cases are tested.
    if (sans_.empty() || sans_.front().files[0].filename() != "NotoSans-Regular.ttf")
        Log::error("Noto Sans is missing (fonts-noto-core): texts will not show");
}

SdlFonts::~SdlFonts() {
    // Fonts have to be closed before TTF_Quit shuts the library down. Entries whose open failed
    // hold null and are skipped.
    for (auto& [key, open] : open_)
        if (open.font)
            TTF_CloseFont(open.font);
    TTF_Quit();
}

std::filesystem::path SdlFonts::find(std::string_view fileName) const {
    std::error_code error;
    for (const std::filesystem::path& folder : folders_) {
        std::filesystem::path candidate = folder / fileName;
        // The error_code overload makes a missing or unreadable folder count as "not here" instead
        // of throwing, and the search goes on to the next folder.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

void SdlFonts::addFace(std::vector<Face>& faces, std::string_view regular, std::string_view bold,
                       std::string_view italic, std::string_view boldItalic, bool cjk, const char* script) {
    Face face;
    face.files[0] = find(regular);
    if (face.files[0].empty())
        return; // a face that is not installed leaves the chain shorter
    const std::string_view styled[] = {bold, italic, boldItalic};
    // Slots follow FontStyle's values: 0 regular, 1 bold, 2 italic, 3 bold italic. A style without
    // a file keeps an empty path, which open() takes as a sign to use the regular file.
    for (int i = 0; i < 3; ++i)
        if (!styled[i].empty())
            face.files[std::size_t(i) + 1] = find(styled[i]);
    face.cjk = cjk;
    face.script = script;
    faces.push_back(std::move(face));
}

// Builds the face list for a font name once and caches it: "serif" gives the serif faces followed
// by the sans ones, "sans" or an empty name the sans ones alone, and another name is tried as a
// path, then as a file name in the font folders. The chain points into serif_ and sans_, so those
// vectors must not change once a chain exists.
SdlFonts::Chain& SdlFonts::chain(std::string_view font) const {
    if (auto it = chains_.find(font); it != chains_.end())
        return it->second;
    Chain made;
    if (font == "serif") {
        for (const Face& face : serif_)
            made.faces.push_back(&face);
    } else if (font != "sans" && !font.empty()) {
        std::error_code error;
        std::filesystem::path file(font);
        if (!std::filesystem::is_regular_file(file, error))
            file = find(font);
        if (file.empty()) {
            Log::warning("no font file \"" + std::string(font) + "\": its labels use the sans-serif font");
        } else {
            // Held by unique_ptr so that the address stored in the chain stays valid when custom_
            // grows.
            auto custom = std::make_unique<Face>();
            custom->files[0] = file;
            made.faces.push_back(custom.get());
            custom_.push_back(std::move(custom));
        }
    }
    for (const Face& face : sans_)
        made.faces.push_back(&face);
    return chains_.emplace(std::string(font), std::move(made)).first->second;
}

SdlFonts::Open& SdlFonts::open(const Face* face, FontStyle style, HanForms han, bool forMeasuring) const {
    // HanForms doubles as the font's index within a CJK collection file. Other faces use 0
    // whatever the forms, so they share one handle.
    const int collectionIndex = face->cjk ? int(han) : 0;
    // forMeasuring keeps separate handles, since face() resizes the drawing ones while
    // measurements rely on referenceSize.
    const OpenKey key{face, int(style), collectionIndex, forMeasuring};
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    const std::filesystem::path& own = face->files[std::size_t(style)];
    const std::filesystem::path& file = own.empty() ? face->files[0] : own;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), referenceSize, collectionIndex);
    if (!font) {
        Log::error("cannot open the font " + file.string() + ": " + TTF_GetError());
    } else {
        // Without a file of its own the style is synthesised from the regular one: Bold sets only
        // the bold bit, Italic only the italic bit, and BoldItalic both.
        if (own.empty() && style != FontStyle::Regular)
            TTF_SetFontStyle(font, (style == FontStyle::Italic ? 0 : TTF_STYLE_BOLD) |
                                       (style == FontStyle::Bold ? 0 : TTF_STYLE_ITALIC));
        // Sub-pixel positions keep a rendered run as wide as the sum of the advances the layout used.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
        if (face->script)
            TTF_SetFontScriptName(font, face->script);
    }
    // A failed open is cached too, as a null font, so its error is logged once per key and not on
    // each lookup.
    return open_.emplace(key, Open{font, referenceSize}).first->second;
}

bool SdlFonts::provides(const Face* face, char32_t codePoint) const {
    TTF_Font* font = measuring(face);
    return font && TTF_GlyphIsProvided32(font, Uint32(codePoint));
}

const SdlFonts::Pick& SdlFonts::pick(Chain& chain, char32_t codePoint) const {
    if (auto it = chain.picks.find(codePoint); it != chain.picks.end())
        return it->second;
    Pick pick;
    // The first match wins. When no face has the code point, pick.face keeps its default and that
    // face is still used for measuring.
    for (std::size_t i = 0; i < chain.faces.size(); ++i) {
        if (provides(chain.faces[i], codePoint)) {
            pick.face = int(i);
            break;
        }
    }
    if (!chain.faces.empty() && !invisible(codePoint)) {
        const char32_t measured = codePoint == '\t' ? U' ' : codePoint;
        TTF_Font* font = measuring(chain.faces[std::size_t(pick.face)]);
        int advance = 0;
        // Stored as a fraction of the em: 64 pixels at 128 gives 0.5, which advance() turns into
        // 10 at size 20.
        if (font && TTF_GlyphMetrics32(font, Uint32(measured), nullptr, nullptr, nullptr, nullptr, &advance) == 0)
            pick.advance = float(advance) / float(referenceSize);
    }
    return chain.picks.emplace(codePoint, pick).first->second;
}

float SdlFonts::advance(char32_t codePoint, std::string_view font, float size) const {
    return pick(chain(font), codePoint).advance * size;
}

float SdlFonts::lineHeight(std::string_view font, float size) const {
    const Chain& c = chain(font);
    TTF_Font* primary = c.faces.empty() ? nullptr : measuring(c.faces.front());
    // Only the chain's first face counts, so fallback glyphs do not change the line height. A skip
    // of 160 at 128 gives 25 at size 20; with no usable font the height is the size itself.
    return primary ? float(TTF_FontLineSkip(primary)) / float(referenceSize) * size : size;
}

std::vector<SdlFonts::Run> SdlFonts::runs(std::string_view text, std::string_view font) const {
    Chain& c = chain(font);
    if (c.faces.empty())
        return {{0, text.size(), 0}};
    std::vector<Run> out;
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t byte, std::size_t length) {
        if (!out.empty()) {
            Run& last = out.back();
            // A space after Arabic text stays in the Arabic run if that face has it, even though
            // pick() would choose an earlier face. Invisible code points stay without that check,
            // as they need no glyph.
            const bool stays = clings(cp) && (invisible(cp) || provides(c.faces[std::size_t(last.face)], cp));
            if (stays || pick(c, cp).face == last.face) {
                last.byteCount += length;
                return;
            }
        }
        out.push_back({byte, length, pick(c, cp).face});
    });
    return out;
}

TTF_Font* SdlFonts::face(std::string_view font, int face, FontStyle style, int pixelSize, HanForms han) const {
    const Chain& c = chain(font);
    if (face < 0 || std::size_t(face) >= c.faces.size())
        return nullptr;
    Open& drawing = open(c.faces[std::size_t(face)], style, han, false);
    // The cached handle is resized in place, so a handle obtained earlier for the same face, style
    // and forms changes size as well. If resizing fails, the old size remains on record and the
    // caller gets null.
    if (drawing.font && drawing.size != pixelSize && TTF_SetFontSize(drawing.font, pixelSize) == 0)
        drawing.size = pixelSize;
    return drawing.size == pixelSize ? drawing.font : nullptr;
}

HanForms SdlFonts::hanFormsFor(std::string_view text) {
    HanForms forms = HanForms::Japanese;
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t, std::size_t) {
        UErrorCode status = U_ZERO_ERROR;
        // One Hangul code point anywhere makes the whole text Korean; Han characters alone, or an
        // empty text, stay Japanese.
        if (uscript_getScript(UChar32(cp), &status) == USCRIPT_HANGUL)
            forms = HanForms::Korean;
    });
    return forms;
}

} // namespace plat
