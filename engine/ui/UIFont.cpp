/*
 * Opens and caches SDL_ttf fonts by size and weight, splits text into runs by font, and measures
 * it. Font access goes through available(), which starts the library once and remembers the
 * outcome; the fallback file is likewise searched for once, on first need. When fonts cannot be
 * used or fixed metrics are on, measuring becomes arithmetic on the number of code points. The
 * caches own the font pointers handed out, which stay valid only as long as the UIFont.
 */
#include "engine/ui/UIFont.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/util/Log.h"

namespace engine {

namespace {
bool g_fixedMetrics = false;

// Counts the bytes that do not have the form 10xxxxxx, since those only continue a character: a
// two-byte letter counts once.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The code point at s[i] and its length in bytes (a bad byte reads as itself, length 1).
std::pair<uint32_t, size_t> Decode(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is taken as one byte, which keeps the reads
    // below inside the string.
    if (i + n > s.size()) return {c, 1};
    if (n == 1) return {c, 1};
    // The mask keeps the payload bits of the lead byte, and each further byte adds six: E4 B8 AD
    // gives 4, then 0x138, then 0x4E2D.
    uint32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return {c, 1};
        cp = (cp << 6) | (cc & 0x3F);
    }
    return {cp, n};
}

bool Readable(const std::string& path) { return std::ifstream(path).good(); }
} // namespace

const std::vector<std::string>& UIFont::FallbackPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    return paths;
}

UIFont& UIFont::Default() {
    static UIFont font(kDefaultPath);
    return font;
}

void UIFont::SetFixedMetrics(bool fixed) { g_fixedMetrics = fixed; }

bool UIFont::fixedMetrics() { return g_fixedMetrics; }

UIFont::~UIFont() {
    // Fonts have to be closed before TTF_Quit. Null entries are sizes that failed to open.
    for (auto* cache : {&sizes_, &fallbackSizes_}) {
        for (auto& [key, f] : *cache)
            if (f) TTF_CloseFont(f);
        cache->clear();
    }
    if (ok_) TTF_Quit();
}

bool UIFont::available() {
    if (!triedInit_) {
        // Set before the Get(20) below, which calls available() again: the inner call then returns
        // ok_ at once instead of starting over.
        triedInit_ = true;
        ok_ = TTF_Init() == 0;
        if (!ok_) Log::Warning("UI: SDL_ttf does not start: ", TTF_GetError());
        else if (!Get(20)) ok_ = false;
    }
    return ok_;
}

TTF_Font* UIFont::Open(const std::string& path, int size, bool bold, std::map<std::pair<int, bool>, TTF_Font*>& cache) {
    // Clamping comes before the key is made, so sizes 400 and 500 share one cached font.
    size = std::clamp(size, 1, 400);
    auto key = std::make_pair(size, bold);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    // Failures are cached as null too, so a bad file is tried once per size and weight, and only a
    // failure on a still empty cache is logged.
    if (!f && cache.empty()) Log::Warning("UI: cannot open the font '", path, "': ", TTF_GetError());
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    cache[key] = f;
    return f;
}

TTF_Font* UIFont::Get(int size, bool bold) {
    if (!available()) return nullptr;
    return Open(path_, size, bold, sizes_);
}

bool UIFont::hasFallback() {
    if (!triedFallback_) {
        // One search per UIFont, stopping at the first readable path; a font installed afterwards
        // is not noticed.
        triedFallback_ = true;
        if (available())
            for (const std::string& p : FallbackPaths())
                if (Readable(p)) {
                    fallbackPath_ = p;
                    break;
                }
    }
    return !fallbackPath_.empty();
}

TTF_Font* UIFont::Fallback(int size, bool bold) {
    if (!hasFallback()) return nullptr;
    return Open(fallbackPath_, size, bold, fallbackSizes_);
}

std::vector<std::pair<std::string, TTF_Font*>> UIFont::Pieces(const std::string& text, int size, bool bold) {
    std::vector<std::pair<std::string, TTF_Font*>> out;
    if (!available()) return out;
    TTF_Font* main = Get(size, bold);
    if (!main) return out;
    TTF_Font* other = nullptr;
    bool triedOther = false;
    for (size_t i = 0; i < text.size();) {
        auto [cp, n] = Decode(text, i);
        TTF_Font* use = main;
        // ASCII stays with the main font without a glyph lookup, and the fallback is opened only
        // once a character is really missing.
        if (cp > 0x7F && !TTF_GlyphIsProvided32(main, cp)) {
            if (!triedOther) {
                other = Fallback(size, bold);
                triedOther = true;
            }
            // Without a fallback the main font draws its missing-glyph box.
            if (other && TTF_GlyphIsProvided32(other, cp)) use = other;
        }
        // A new piece starts only where the font changes: two Latin letters, a Chinese character
        // from the fallback and another letter make three pieces.
        if (out.empty() || out.back().second != use) out.push_back({"", use});
        // The original bytes are copied, not the decoded value, so the pieces joined together give
        // back the text exactly.
        out.back().first.append(text, i, n);
        i += n;
    }
    return out;
}

std::vector<uint32_t> UIFont::MissingGlyphs(const std::string& text) {
    std::vector<uint32_t> out;
    // Which glyphs a font has does not depend on its size, so this uses the size that available()
    // has already opened.
    TTF_Font* main = available() ? Get(20) : nullptr;
    TTF_Font* other = main ? Fallback(20, false) : nullptr;
    for (size_t i = 0; i < text.size();) {
        auto [cp, n] = Decode(text, i);
        i += n;
        if (cp < 0x20 || cp == 0x7F) continue;
        bool drawn = (main && TTF_GlyphIsProvided32(main, cp)) || (other && TTF_GlyphIsProvided32(other, cp));
        if (!drawn && std::find(out.begin(), out.end(), cp) == out.end()) out.push_back(cp);
    }
    return out;
}

int UIFont::Measure(const std::string& text, int size, bool bold) {
    if (text.empty()) return 0;
    if (!g_fixedMetrics && available()) {
        auto pieces = Pieces(text, size, bold);
        if (!pieces.empty()) {
            int total = 0;
            for (const auto& [piece, f] : pieces) {
                int w = 0, h = 0;
                // A piece that SDL_ttf cannot measure adds no width.
                if (TTF_SizeUTF8(f, piece.c_str(), &w, &h) == 0) total += w;
            }
            return total;
        }
    }
    // Four characters at size 20 give 44, or 48 in bold.
    return static_cast<int>(std::lround(CodePoints(text) * size * (bold ? 0.6 : 0.55)));
}

int UIFont::LineHeight(int size) {
    if (!g_fixedMetrics && available())
        if (TTF_Font* f = Get(size)) return TTF_FontLineSkip(f);
    // Rounded up, so size 20 gives 24 rather than 23.4.
    return static_cast<int>(std::ceil(size * 1.17));
}

} // namespace engine
