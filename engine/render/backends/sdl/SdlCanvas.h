#pragma once
// Drawing primitives over an SDL renderer (a window's or a software
// surface's), in SDL pixels (y down): filled convex polygons, circles, rounded
// rectangles, thick lines, and UTF-8 text in the UI font with a texture cache.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/util/Math.h"

namespace engine {

class SdlCanvas {
public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const;
    int height() const;

    void Clear(const Color& c);
    void SetClip(const SDL_Rect* rect);

    // A convex polygon, one colour, or one colour per point.
    void FillPolygon(const std::vector<Vector2>& points, const Color& c);
    void FillPolygon(const std::vector<Vector2>& points, const std::vector<Color>& colors);
    void FillRect(float x, float y, float w, float h, const Color& c);
    void FillQuad(const Vector2 (&q)[4], const Color& c);
    void FillEllipse(Vector2 center, Vector2 radius, const Color& c, int segments = 32);
    void FillRoundedRect(float x, float y, float w, float h, float radius, const Color& c);
    // A pie from the top, clockwise, over `fraction` of the turn.
    void FillPie(Vector2 center, Vector2 radius, float fraction, bool clockwise, const Color& c);
    void Line(Vector2 a, Vector2 b, float width, const Color& ca, const Color& cb);

    // Text drawn with its top-left corner at (x, y), `size` pixels high; returns its width.
    int Text(const std::string& text, float x, float y, int size, const Color& c, bool bold = false);
    int MeasureText(const std::string& text, int size, bool bold = false);
    void TextCentered(const std::string& text, Vector2 center, int size, const Color& c);

    // A picture file drawn stretched over a quad (top-left, top-right, bottom-right, bottom-left);
    // false when the file cannot be read.
    bool Image(const std::string& file, const Vector2 (&q)[4], const Color& tint);

private:
    SDL_Texture* TextTexture(const std::string& text, int size, bool bold, int* w, int* h);

    SDL_Renderer* renderer_;
    struct Cached {
        SDL_Texture* texture;
        int w, h;
    };
    std::map<std::tuple<std::string, int, bool>, Cached> text_;
    std::map<std::string, SDL_Texture*> images_;
};

} // namespace engine
