/*
 * Draws filled shapes, lines, text and images through an SDL renderer, in pixels with y pointing
 * down. The shape methods compute outline points and end in FillPolygon, which sends SDL a
 * triangle fan; text and images are drawn from textures kept in two caches. Those textures belong
 * to the canvas but the renderer does not, so the canvas has to be destroyed before the renderer.
 */
#include "engine/render/backends/sdl/SdlCanvas.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/UIFont.h"

namespace engine {

namespace {
constexpr size_t kTextCacheLimit = 512;

SDL_Color ToSdl(const Color& c) {
    // Clamping first keeps a bright 1.2 at 255; unclamped, 306 would wrap to 50 in a byte.
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {
    // Shapes without a texture use this mode; SDL's default would ignore their alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    for (auto& [key, c] : text_) SDL_DestroyTexture(c.texture);
    for (auto& [key, t] : images_)
        if (t) SDL_DestroyTexture(t);
}

int SdlCanvas::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlCanvas::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlCanvas::Clear(const Color& c) {
    SDL_Color s = ToSdl(c);
    // Drops any clip left set, so what is drawn next is not cut.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::SetClip(const SDL_Rect* rect) { SDL_RenderSetClipRect(renderer_, rect); }

void SdlCanvas::FillPolygon(const std::vector<Vector2>& points, const Color& c) {
    FillPolygon(points, std::vector<Color>(points.size(), c));
}

// The points must form a convex outline, since the fan starts at point 0: five points give
// (0,1,2), (0,2,3) and (0,3,4). Fewer than three points, or a color count that differs, draw
// nothing.
void SdlCanvas::FillPolygon(const std::vector<Vector2>& points, const std::vector<Color>& colors) {
    if (points.size() < 3 || colors.size() != points.size()) return;
    std::vector<SDL_Vertex> v(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        v[i].position = {points[i].x, points[i].y};
        v[i].color = ToSdl(colors[i]);
        v[i].tex_coord = {0, 0};
    }
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlCanvas::FillRect(float x, float y, float w, float h, const Color& c) {
    if (w <= 0 || h <= 0) return;
    FillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

void SdlCanvas::FillQuad(const Vector2 (&q)[4], const Color& c) { FillPolygon({q[0], q[1], q[2], q[3]}, c); }

void SdlCanvas::FillEllipse(Vector2 center, Vector2 radius, const Color& c, int segments) {
    if (radius.x <= 0 || radius.y <= 0) return;
    segments = std::max(segments, 8);
    std::vector<Vector2> pts;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({center.x + std::cos(a) * radius.x, center.y + std::sin(a) * radius.y});
    }
    FillPolygon(pts, c);
}

void SdlCanvas::FillRoundedRect(float x, float y, float w, float h, float r, const Color& c) {
    if (w <= 0 || h <= 0) return;
    // A 100 by 20 rectangle cuts a radius of 30 to 10, so the corners never overlap.
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    if (r < 1.0f) return FillRect(x, y, w, h, c);
    std::vector<Vector2> pts;
    const Vector2 centers[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 6; ++i) {
            // With y down, corner k sweeps 90 degrees in steps of 15, starting at -90 (up): top
            // right, bottom right, bottom left, top left. The centers must keep this order for the
            // outline to stay convex.
            float a = (-90.0f + 90.0f * static_cast<float>(k) + 15.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
            pts.push_back({centers[k].x + std::cos(a) * r, centers[k].y + std::sin(a) * r});
        }
    }
    FillPolygon(pts, c);
}

void SdlCanvas::FillPie(Vector2 center, Vector2 radius, float fraction, bool clockwise, const Color& c) {
    fraction = Mathf::Clamp01(fraction);
    if (fraction <= 0.0f) return;
    // A quarter takes 12 segments of 7.5 degrees; the minimum of 2 covers tiny fractions.
    int segments = std::max(2, static_cast<int>(std::ceil(48.0f * fraction)));
    std::vector<Vector2> pts{center};
    for (int i = 0; i <= segments; ++i) {
        float t = fraction * static_cast<float>(i) / static_cast<float>(segments);
        // Starts at the top. As y points down, growing angles turn clockwise, so a clockwise
        // quarter ends at the right.
        float a = (-90.0f + (clockwise ? 360.0f : -360.0f) * t) * Mathf::Deg2Rad;
        pts.push_back({center.x + std::cos(a) * radius.x, center.y + std::sin(a) * radius.y});
    }
    // A fan from the centre: each slice is convex.
    for (size_t i = 1; i + 1 < pts.size(); ++i) FillPolygon({pts[0], pts[i], pts[i + 1]}, c);
}

void SdlCanvas::Line(Vector2 a, Vector2 b, float width, const Color& ca, const Color& cb) {
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len < 1e-3f) return;
    Vector2 n(-d.y / len, d.x / len);
    // Half the width to each side, at least one pixel in all: from (0,0) to (10,0) with width 4, n
    // is (0,2) and the quad spans y from -2 to 2.
    n = n * (std::max(width, 1.0f) * 0.5f);
    FillPolygon({a + n, b + n, b - n, a - n}, {ca, cb, cb, ca});
}

// Returns a white texture owned by the cache. It stays valid only until a later call empties the
// cache, so use it at once. Failures return null and are not cached, so the next call tries again.
SDL_Texture* SdlCanvas::TextTexture(const std::string& text, int size, bool bold, int* w, int* h) {
    auto key = std::make_tuple(text, size, bold);
    if (auto it = text_.find(key); it != text_.end()) {
        *w = it->second.w;
        *h = it->second.h;
        return it->second.texture;
    }
    // One surface per font piece (the fallback font's characters apart), side by side.
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0;
    for (const auto& [piece, font] : UIFont::Default().Pieces(text, size, bold)) {
        // White, because Text tints it when drawing; one cached texture serves every color.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        parts.push_back(s);
        width += s->w;
        height = std::max(height, s->h);
    }
    if (parts.empty()) return nullptr;
    SDL_Surface* s = parts.front();
    if (parts.size() > 1) {
        s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        int x = 0;
        for (SDL_Surface* p : parts) {
            if (s) {
                // Copies the alpha as it is instead of blending into the empty surface.
                SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
                // Aligns the bottoms: a piece 16 high beside one 20 high starts at y 4.
                SDL_Rect dst{x, height - p->h, p->w, p->h};
                SDL_BlitSurface(p, nullptr, s, &dst);
            }
            x += p->w;
            // Freed even when the joined surface could not be made.
            SDL_FreeSurface(p);
        }
        if (!s) return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Empties the whole cache before storing, so the new texture is not destroyed with the rest.
    if (text_.size() >= kTextCacheLimit) {
        for (auto& [k, c] : text_) SDL_DestroyTexture(c.texture);
        text_.clear();
    }
    text_[key] = {t, *w, *h};
    return t;
}

int SdlCanvas::MeasureText(const std::string& text, int size, bool bold) {
    return UIFont::Default().Measure(text, size, bold);
}

int SdlCanvas::Text(const std::string& text, float x, float y, int size, const Color& c, bool bold) {
    if (text.empty() || size < 1 || c.a <= 0.0f) return 0;
    int w = 0, h = 0;
    SDL_Texture* t = TextTexture(text, size, bold, &w, &h);
    // The width still comes back, so the caller can place what follows.
    if (!t) return MeasureText(text, size, bold);
    SDL_Color s = ToSdl(c);
    // Set on each draw, since the cached texture keeps the last tint.
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, s.a);
    SDL_FRect dst{x, y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    return w;
}

void SdlCanvas::TextCentered(const std::string& text, Vector2 center, int size, const Color& c) {
    int w = MeasureText(text, size);
    int h = UIFont::Default().LineHeight(size);
    Text(text, center.x - static_cast<float>(w) * 0.5f, center.y - static_cast<float>(h) * 0.5f, size, c);
}

bool SdlCanvas::Image(const std::string& file, const Vector2 (&q)[4], const Color& tint) {
    auto it = images_.find(file);
    if (it == images_.end()) {
        SDL_Texture* t = IMG_LoadTexture(renderer_, file.c_str());
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A failed load is stored as null, so the file is not tried again and later calls return
        // false.
        it = images_.emplace(file, t).first;
    }
    SDL_Texture* t = it->second;
    if (!t) return false;
    SDL_Color s = ToSdl(tint);
    SDL_Vertex v[4];
    // For an upright image q must run top left, top right, bottom right, bottom left.
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, s, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
    return true;
}

} // namespace engine
