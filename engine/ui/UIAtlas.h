#pragma once
// A named set of sprites drawn from shapes and colours: content/ui/<name>.json
//     { "sprites": [ { "name": "button_active", "shape": "RoundedRect", "color": "#3c8c50",
//                      "outline": 2, "outlineColor": "#ffffff", "border": [8, 8, 8, 8],
//                      "width": 120, "height": 48, "glyph": "II" }, ... ] }
// Sprites name the atlas by file name; the atlas "Main" is the default.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/EnumNames.h"
#include "engine/util/Math.h"

namespace engine {

enum class UISpriteShape { Rect, RoundedRect, Circle, Triangle, Diamond, Frame };

template <> struct EnumNames<UISpriteShape> {
    static constexpr EnumName<UISpriteShape> values[] = {
        {UISpriteShape::Rect, "Rect"},         {UISpriteShape::RoundedRect, "RoundedRect"},
        {UISpriteShape::Circle, "Circle"},     {UISpriteShape::Triangle, "Triangle"},
        {UISpriteShape::Diamond, "Diamond"},   {UISpriteShape::Frame, "Frame"}};
};

struct UISpriteData {
    std::string name;
    UISpriteShape shape = UISpriteShape::Rect;
    Color color = Color::white();
    int outline = 0; // pixels of outline drawn inside the shape
    Color outlineColor = Color::clear();
    std::array<int, 4> border{}; // left, right, top, bottom: the part a sliced sprite does not stretch
    int width = 32;               // natural size
    int height = 32;
    std::string glyph;            // a short text drawn over the shape (icons)
    Color glyphColor = Color::white();

    template <class V> void Fields(V& v) {
        v("name", name);
        v("shape", shape);
        v("color", color);
        v("outline", outline);
        v("outlineColor", outlineColor);
        v("border", border);
        v("width", width);
        v("height", height);
        v("glyph", glyph);
        v("glyphColor", glyphColor);
    }
};

class UIAtlas {
public:
    static constexpr const char* kDefaultName = "Main";

    std::string name;
    std::vector<UISpriteData> sprites;

    const UISpriteData* GetSprite(const std::string& spriteName) const;

    // The atlas content/ui/<name>.json, read once; none (and the problems logged) on failure.
    static std::shared_ptr<UIAtlas> Load(const std::string& name);
    static std::shared_ptr<UIAtlas> Default();
    // Where atlases are read from (the content folder's ui/ by default).
    static void SetDirectory(const std::string& directory);
    static std::string directory();

    template <class V> void Fields(V& v) { v("sprites", sprites); }
};

} // namespace engine
