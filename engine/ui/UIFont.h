#pragma once
// The UI's font (DejaVu Sans through SDL2_ttf), used both to lay labels out
// and to draw them, so what is measured is what is drawn. Without the font
// file, text is measured with fixed metrics and the window draws no glyphs.
#include <map>
#include <string>

struct _TTF_Font;

namespace engine {

class UIFont {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static UIFont& Default();
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    // Width in pixels of one line of plain UTF-8 text at a pixel size.
    int Measure(const std::string& text, int size);
    int LineHeight(int size);
    // The font at a pixel size, or none when the file cannot be opened.
    _TTF_Font* Get(int size);
    bool available();

private:
    explicit UIFont(std::string path) : path_(std::move(path)) {}
    std::string path_;
    std::map<int, _TTF_Font*> sizes_;
    bool triedInit_ = false;
    bool ok_ = false;
};

} // namespace engine
