#pragma once
// The UI's font (DejaVu Sans through SDL2_ttf), used both to lay labels out
// and to draw them, so what is measured is what is drawn. Characters the font
// lacks (Chinese, Korean) come from a fallback font when one is installed.
// Without the font file, or with fixed metrics forced (tests), text is
// measured with fixed metrics: 0.55 x size per character, lines 1.17 x size.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace engine {

class UIFont {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Tried in order for characters the main font lacks.
    static const std::vector<std::string>& FallbackPaths();

    static UIFont& Default();
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    // Width in pixels of one line of plain UTF-8 text at a pixel size.
    int Measure(const std::string& text, int size, bool bold = false);
    int LineHeight(int size);
    // The font at a pixel size, or none when the file cannot be opened.
    _TTF_Font* Get(int size, bool bold = false);
    bool available();
    // Whether a fallback font could be opened.
    bool hasFallback();

    // The text cut into pieces each drawn with one font (the main one, or the fallback for
    // characters the main one lacks); none without fonts.
    std::vector<std::pair<std::string, _TTF_Font*>> Pieces(const std::string& text, int size, bool bold = false);
    // The characters of the text (controls apart) that neither font draws, once each in order
    // of first appearance; all of them without fonts.
    std::vector<uint32_t> MissingGlyphs(const std::string& text);

    // Forces the fixed metrics whatever fonts are installed, so that layouts are the same on
    // every machine (tests); drawing still uses the fonts.
    static void SetFixedMetrics(bool fixed);
    static bool fixedMetrics();

private:
    explicit UIFont(std::string path) : path_(std::move(path)) {}
    _TTF_Font* Open(const std::string& path, int size, bool bold, std::map<std::pair<int, bool>, _TTF_Font*>& cache);
    _TTF_Font* Fallback(int size, bool bold);
    std::string path_;
    std::map<std::pair<int, bool>, _TTF_Font*> sizes_;
    std::map<std::pair<int, bool>, _TTF_Font*> fallbackSizes_;
    std::string fallbackPath_;
    bool triedFallback_ = false;
    bool triedInit_ = false;
    bool ok_ = false;
};

// Fixed text metrics for its lifetime (tests).
class FixedTextMetricsScope {
public:
    FixedTextMetricsScope() : previous_(UIFont::fixedMetrics()) { UIFont::SetFixedMetrics(true); }
    ~FixedTextMetricsScope() { UIFont::SetFixedMetrics(previous_); }
    FixedTextMetricsScope(const FixedTextMetricsScope&) = delete;
    FixedTextMetricsScope& operator=(const FixedTextMetricsScope&) = delete;

private:
    bool previous_;
};

} // namespace engine
