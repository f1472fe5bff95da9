/*
 * Paints one frame on an SdlCanvas, which has no depth buffer, so what is drawn later covers what
 * came before. For the world, scene objects are projected into screen polygons, discs, lines and
 * text, collected as WorldItem closures with a depth, sorted, and only then drawn. The UI needs no
 * sorting: its draw list is walked in the order given, and widget rectangles are carried through
 * the UI root into pixels. DrawFrame ties both together, clearing once, running the camera passes
 * and placing the UI among them. Screen y is flipped on the way, since the engine's grows upwards
 * and SDL's downwards.
 */
#include "engine/render/backends/sdl/SdlFrameDrawer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/backends/sdl/SdlCanvas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"

namespace engine {

namespace {

// --- the world ---------------------------------------------------------------

struct Projector {
    // Borrowed, not owned: a Projector must not outlive the camera it was built for, which holds
    // as DrawWorld keeps it on its stack.
    const Camera* cam;
    float height;
    Vector3 camPos;
    Vector3 forward;

    // SDL pixels and the distance in front of the camera.
    bool Project(const Vector3& world, Vector2& out, float& depth) const {
        // The camera's screen y counts from the bottom, so it is taken from the canvas height: on
        // a 600 pixel canvas, 100 becomes 500.
        Vector3 s = cam->WorldToScreenPoint(world);
        depth = s.z;
        out = {s.x, height - s.y};
        // False means the point lies behind the camera or too close to it. The outputs are written
        // even then, but callers drop the point, as dividing by such a depth gives wild positions.
        return s.z > cam->nearClipPlane * 0.5f;
    }
    // Pixels per world unit at a distance in front of the camera.
    float PixelsPerUnit(float depth) const {
        // Without perspective the depth does not matter: a 600 pixel canvas with an orthographic
        // size of 5 shows 10 units, so 60 pixels per unit. The floor of 1e-3 keeps the division
        // away from zero.
        if (cam->orthographic) return height / (2.0f * std::max(cam->orthographicSize, 1e-3f));
        float half = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // The visible height at a depth is twice the depth times the tangent of half the field of
        // view. With 60 degrees, depth 10 and 600 pixels that is about 11.5 units, or 52 pixels
        // per unit.
        return height / (2.0f * std::max(depth, 1e-3f) * std::max(half, 1e-3f));
    }
};

// One thing to paint, kept back until all of them are known and sorted. The closures run after the
// functions that made them have returned, so they must capture by value.
struct WorldItem {
    // Distance in front of the camera, a mean for shapes with several points. Larger values are
    // painted earlier; DrawWorld subtracts the renderer's bias from it.
    float depth;
    std::function<void(SdlCanvas&)> draw;
    int order = 0; // the renderer's sorting order
};

// Lit colour plus the material's own glow, which no shading darkens.
Color Shade(const Color& c, const Vector3& normal, const Vector3& toLight, const Color& glow = Color::clear()) {
    // The normal is normalized here, but toLight must already have unit length. Surfaces turned
    // away from the light are held at zero instead of going negative.
    float d = std::max(0.0f, Vector3::Dot(normal.normalized(), toLight));
    // Ambient 0.35 plus up to 0.65 from the light. A channel of 0.5 facing away gives 0.175; with
    // a glow of 1 it gains 0.6 and ends at 0.775.
    float k = 0.35f + 0.65f * d;
    auto add = [](float base, float g) { return std::min(1.0f, base + g * 0.6f); };
    // Alpha comes from the surface colour alone; the glow's alpha plays no part.
    return {add(c.r * k, glow.r), add(c.g * k, glow.g), add(c.b * k, glow.b), c.a};
}

// The emission colour a material shows: "_EmissionColor" while its "_EMISSION" keyword is on.
Color GlowOf(const Material* m) {
    // A null material is allowed, so callers need no check of their own; the clear colour adds
    // nothing in Shade.
    if (!m || !m->IsKeywordEnabled("_EMISSION") || !m->HasProperty("_EmissionColor")) return Color::clear();
    return m->GetColor("_EmissionColor");
}

// Queues one polygon in one colour, sorted by the mean depth of its points. The points must not be
// empty, because their count is a divisor.
void AddFlat(std::vector<WorldItem>& items, const Projector& pj, const std::vector<Vector3>& pts, const Color& shaded) {
    std::vector<Vector2> screen;
    float depthSum = 0.0f;
    for (const Vector3& p : pts) {
        Vector2 s;
        float d;
        // One point that fails to project drops the whole polygon, as nothing here cuts it at the
        // near plane. For a tiled quad the loss is limited to that tile.
        if (!pj.Project(p, s, d)) return;
        screen.push_back(s);
        depthSum += d;
    }
    items.push_back({depthSum / static_cast<float>(pts.size()),
                     [screen, shaded](SdlCanvas& c) { c.FillPolygon(screen, shaded); }});
}

// Culls, shades and queues one flat face. It needs at least three points, wound so that the cross
// product of the first two edges points out of the solid; the opposite winding would hide the
// front and show the back.
void AddFace(std::vector<WorldItem>& items, const Projector& pj, const std::vector<Vector3>& pts, const Color& color,
             const Vector3& toLight, const Color& glow) {
    Vector3 n = Vector3::Cross(pts[1] - pts[0], pts[2] - pts[0]);
    Vector3 centre;
    for (const Vector3& p : pts) centre += p;
    centre = centre / static_cast<float>(pts.size());
    // In perspective the direction of sight differs from face to face, so it runs from the camera
    // to the face's centre; an orthographic camera looks the same way everywhere.
    Vector3 view = pj.cam->orthographic ? pj.forward : centre - pj.camPos;
    if (Vector3::Dot(n, view) >= 0.0f) return; // facing away
    Color shaded = Shade(color, n, toLight, glow);
    // Only quads can be split by the two-way interpolation below. Other faces, such as the
    // 12-point cylinder caps, go in as one piece with one depth.
    if (pts.size() != 4) return AddFlat(items, pj, pts, shaded);
    // Large quads (the ground) are painted in tiles, so that what stands on them sorts in front.
    const float tile = 1.5f;
    // A side of 10 units gives ceil(10 / 1.5) = 7 tiles. The cap of 16 bounds the work, so on
    // sides beyond 24 units the tiles grow larger than 1.5; the lower bound keeps a zero-length
    // side at one tile.
    int nu = std::clamp(static_cast<int>(std::ceil((pts[1] - pts[0]).magnitude() / tile)), 1, 16);
    int nv = std::clamp(static_cast<int>(std::ceil((pts[3] - pts[0]).magnitude() / tile)), 1, 16);
    // Bilinear position on the quad: u runs from pts[0] to pts[1], v from pts[0] to pts[3], so the
    // points must go round the edge in order.
    auto at = [&pts](float u, float v) {
        Vector3 a = Vector3::LerpUnclamped(pts[0], pts[1], u), b = Vector3::LerpUnclamped(pts[3], pts[2], u);
        return Vector3::LerpUnclamped(a, b, v);
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // Neighbouring tiles compute their shared edge from the same fraction, (i + 1) / nu,
            // so no gap opens between them.
            float u0 = static_cast<float>(i) / nu, u1 = static_cast<float>(i + 1) / nu;
            float v0 = static_cast<float>(j) / nv, v1 = static_cast<float>(j + 1) / nv;
            AddFlat(items, pj, {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}, shaded);
        }
}

// A ball is painted as a flat disc facing the viewer, whose size comes from the depth of its
// centre. The colour passed in must be shaded already.
void AddBall(std::vector<WorldItem>& items, const Projector& pj, const Vector3& centre, float radius, const Color& color) {
    Vector2 s;
    float d;
    if (!pj.Project(centre, s, d)) return;
    float r = radius * pj.PixelsPerUnit(d);
    // Keeps a distant ball from shrinking to nothing.
    if (r < 0.5f) r = 0.5f;
    Color rim{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a};
    items.push_back({d, [s, r, color, rim](SdlCanvas& c) {
                         // The darker disc goes first; the smaller one in full colour sits on it,
                         // shifted up and left, which leaves a rim and makes the disc look round.
                         c.FillEllipse(s, {r, r}, rim);
                         c.FillEllipse({s.x - r * 0.15f, s.y - r * 0.15f}, {r * 0.8f, r * 0.8f}, color);
                     }});
}

using ToWorld = std::function<Vector3(const Vector3&)>;

void AddBox(std::vector<WorldItem>& items, const Projector& pj, const ToWorld& tw, const Color& c, const Vector3& light,
            const Color& glow) {
    Vector3 v[8];
    // The bits of the index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
    // (binary 101) is therefore (0.5, -0.5, 0.5) before the transform.
    for (int i = 0; i < 8; ++i) v[i] = tw({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Faces wound outwards.
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : f) AddFace(items, pj, {v[face[0]], v[face[1]], v[face[2]], v[face[3]]}, c, light, glow);
}

// Approximates the tube with 12 flat sides of radius 0.5 between y0 and y1 in local space, with
// the caps left out where balls will close the ends.
void AddCylinder(std::vector<WorldItem>& items, const Projector& pj, const ToWorld& tw, float y0, float y1, const Color& c,
                 const Vector3& light, const Color& glow, bool caps) {
    const int n = 12;
    std::vector<Vector3> bottom, top;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / n;
        bottom.push_back(tw({std::cos(a) * 0.5f, y0, std::sin(a) * 0.5f}));
        top.push_back(tw({std::cos(a) * 0.5f, y1, std::sin(a) * 0.5f}));
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Going up first and then on to the next angle turns the normal outwards, as AddFace
        // needs.
        AddFace(items, pj, {bottom[i], top[i], top[j], bottom[j]}, c, light, glow);
    }
    if (caps) {
        // Points in order of rising angle face down, which suits the bottom cap; the top ring is
        // reversed to face up.
        std::vector<Vector3> topCap(top.rbegin(), top.rend());
        AddFace(items, pj, topCap, c, light, glow);
        AddFace(items, pj, bottom, c, light, glow);
    }
}

void AddShape(std::vector<WorldItem>& items, const Projector& pj, const ShapeRenderer& r, const Vector3& light) {
    Color color = r.sharedMaterial() ? r.sharedMaterial()->color() : Color(0.8f, 0.8f, 0.8f, 1.0f);
    Color glow = GlowOf(r.sharedMaterial().get());
    const Transform& t = *r.transform();
    for (const ModelPart& part : r.Parts()) {
        // The part's own scale, rotation and position apply first, then the object's transform.
        // Holding t by reference is fine here because tw is used only within this loop pass, not
        // inside the queued closures.
        ToWorld tw = [&t, part](const Vector3& p) {
            return t.TransformPoint(part.position + part.rotation * Vector3::Scale(part.scale, p));
        };
        Vector3 scale = Vector3::Scale(t.lossyScale(), part.scale);
        float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        switch (part.shape) {
        case MeshShape::Box: AddBox(items, pj, tw, color, light, glow); break;
        case MeshShape::Sphere:
            // A sphere stays a round disc under uneven scale and takes the largest axis: scale (1,
            // 3, 1) gives radius 1.5. Its one shade uses a normal pointing back at the camera.
            AddBall(items, pj, tw({0, 0, 0}), 0.5f * maxScale, Shade(color, -pj.forward, light, glow));
            break;
        case MeshShape::Cylinder: AddCylinder(items, pj, tw, -1.0f, 1.0f, color, light, glow, true); break;
        case MeshShape::Capsule: {
            AddCylinder(items, pj, tw, -0.5f, 0.5f, color, light, glow, false);
            // Only x and z count for the end balls, as y stretches the tube between them and not
            // its thickness.
            float rad = 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z));
            Color lit = Shade(color, -pj.forward, light, glow);
            AddBall(items, pj, tw({0, 0.5f, 0}), rad, lit);
            AddBall(items, pj, tw({0, -0.5f, 0}), rad, lit);
            break;
        }
        default: break;
        }
    }
}

void AddLine(std::vector<WorldItem>& items, const Projector& pj, const LineRenderer& line) {
    std::vector<Vector3> pts = line.WorldPositions();
    if (pts.size() < 2) return;
    Color tint = line.sharedMaterial() ? line.sharedMaterial()->color() : Color::white();
    // Pieces of at most 1.5 units, so that a line lying on the ground sorts with the ground's tiles.
    std::vector<std::pair<Vector3, float>> pieces; // point, fraction along the line
    // Fractions are shared evenly among the segments, whatever their lengths. With three points
    // the first segment covers 0 to 0.5, and if it is 4 units long it is cut into ceil(4 / 1.5) =
    // 3 pieces.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
        int n = std::clamp(static_cast<int>(std::ceil((pts[i + 1] - pts[i]).magnitude() / 1.5f)), 1, 32);
        for (int k = 0; k < n; ++k) {
            float f = static_cast<float>(k) / n;
            pieces.push_back({Vector3::LerpUnclamped(pts[i], pts[i + 1], f), Mathf::LerpUnclamped(t0, t1, f)});
        }
    }
    // The loop above stores only the start of each piece, so the line's end has to be added here.
    pieces.push_back({pts.back(), 1.0f});
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        float t0 = pieces[i].second, t1 = pieces[i + 1].second;
        Vector2 a, b;
        float da, db;
        // Skips just this piece when an end cannot be projected; the rest of the line is still
        // drawn.
        if (!pj.Project(pieces[i].first, a, da) || !pj.Project(pieces[i + 1].first, b, db)) continue;
        // The width is in world units and taken at the middle of the piece, then turned into
        // pixels at its mean depth, so a line thins out with distance.
        float width = line.WidthAt((t0 + t1) * 0.5f) * pj.PixelsPerUnit((da + db) * 0.5f);
        Color ca = line.ColorAt(t0) * tint, cb = line.ColorAt(t1) * tint;
        // Lines mostly lie on a surface: a bias of a tile keeps them over it.
        items.push_back({(da + db) * 0.5f - 1.0f, [a, b, width, ca, cb](SdlCanvas& c) { c.Line(a, b, width, ca, cb); }});
    }
}

void AddParticles(std::vector<WorldItem>& items, const Projector& pj, const ParticleSystem& ps) {
    for (const Particle& p : ps.particles()) {
        Vector2 s;
        float d;
        if (!pj.Project(p.position, s, d)) continue;
        // The size is a diameter, hence the half. At least one pixel of radius remains, so distant
        // particles stay visible.
        float r = std::max(1.0f, 0.5f * p.size * pj.PixelsPerUnit(d));
        // Remaining life, from 1 at birth to 0 at the end; a lifetime of zero or less counts as
        // full life and avoids the division.
        float life = p.lifetime > 0.0f ? Mathf::Clamp01(1.0f - p.age / p.lifetime) : 1.0f;
        // Alpha fades to 30 percent and not to zero: at half its life a particle has 0.3 + 0.7 *
        // 0.5 = 0.65 of it.
        Color c{p.color.r, p.color.g, p.color.b, p.color.a * (0.3f + 0.7f * life)};
        items.push_back({d, [s, r, c](SdlCanvas& cv) { cv.FillEllipse(s, {r, r}, c, 12); }});
    }
}

// Declared ahead of its definition among the UI helpers, because lying sprites use the same
// outlines.
std::vector<Vector2> ShapeOutline(UISpriteShape shape, float w, float h, float corner);

// A turned sprite lies in its object's x-y plane, as a mark on the ground does.
void AddLyingSprite(std::vector<WorldItem>& items, const Projector& pj, const Transform& t, const SpriteRenderer::Rect& r,
                    UISpriteShape shape, const Color& c) {
    // The outline is projected point by point, so the sprite gets true perspective. The corner
    // radius of 0 passed below turns a rounded rectangle into a plain one.
    std::vector<Vector2> screen;
    float depthSum = 0.0f;
    for (Vector2 p : ShapeOutline(shape, r.width, r.height, 0.0f)) {
        Vector2 s;
        float d;
        // The outline's y grows downwards; the sprite's upwards.
        if (!pj.Project(t.TransformPoint({r.x + p.x, r.y + r.height - p.y, 0.0f}), s, d)) return;
        screen.push_back(s);
        depthSum += d;
    }
    float depth = depthSum / static_cast<float>(screen.size());
    items.push_back({depth, [screen, c](SdlCanvas& cv) { cv.FillPolygon(screen, c); }});
}

void AddSprite(std::vector<WorldItem>& items, const Projector& pj, const SpriteRenderer& sr) {
    const Transform& t = *sr.transform();
    Vector2 s;
    float d;
    if (!pj.Project(t.position(), s, d)) return;
    Vector3 scale = t.lossyScale();
    float ppu = pj.PixelsPerUnit(d);
    SpriteRenderer::Rect r = sr.DrawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Quaternion turn = t.localRotation();
    // The w of a unit quaternion is the cosine of half the angle, so anything turned by more than
    // about 1.6 degrees counts as lying. The local rotation decides; a parent's turn is not looked
    // at here.
    const bool lying = std::fabs(turn.w) < 0.9999f;
    // Absolute values, so a negative scale does not give a negative size.
    float kx = std::fabs(scale.x) * ppu, ky = std::fabs(scale.y) * ppu;
    Vector2 half(0.5f * r.width * kx, 0.5f * r.height * ky);
    // The drawn rectangle's centre; screen y grows downwards.
    s = {s.x + (r.x + r.width * 0.5f) * kx, s.y - (r.y + r.height * 0.5f) * ky};
    Color c = sr.color * (sr.sharedMaterial() ? sr.sharedMaterial()->color() : Color::white());
    UISpriteShape shape = UISpriteShape::Rect;
    // A sprite name found in the default atlas brings its shape and colour. Without an atlas or a
    // match, a rectangle in the renderer's own colour is drawn.
    if (auto atlas = UIAtlas::Default())
        if (const UISpriteData* data = atlas->GetSprite(sr.sprite)) {
            shape = data->shape;
            c = c * data->color;
        }
    if (lying) return AddLyingSprite(items, pj, t, r, shape, c);
    // An upright sprite is a flat shape facing the screen: circles are kept, and the other shapes
    // are painted as their full rectangle.
    items.push_back({d, [s, half, c, shape](SdlCanvas& cv) {
                         if (shape == UISpriteShape::Circle) cv.FillEllipse(s, half, c);
                         else cv.FillRect(s.x - half.x, s.y - half.y, half.x * 2.0f, half.y * 2.0f, c);
                     }});
}

void AddText(std::vector<WorldItem>& items, const Projector& pj, const TextMesh& tm) {
    if (tm.text.empty()) return;
    Vector2 s;
    float d;
    if (!pj.Project(tm.transform()->position(), s, d)) return;
    // A font size of zero or less stands for 10. With character size 1, 60 pixels per unit and
    // scale 1, that is 10 * 0.05 * 60 = 30 pixels.
    float px = tm.characterSize * static_cast<float>(tm.fontSize > 0 ? tm.fontSize : 10) * 0.05f * pj.PixelsPerUnit(d) *
               std::fabs(tm.transform()->lossyScale().y);
    // Holds text between 8 and 72 pixels however far or near it is.
    int size = std::clamp(static_cast<int>(std::lround(px)), 8, 72);
    std::string text = StripColorTags(tm.text);
    Color c = tm.color;
    items.push_back({d, [s, size, text, c](SdlCanvas& cv) {
                         float y = s.y;
                         size_t start = 0;
                         // The test is <= so that a text ending in a newline still gives a last,
                         // empty line; substr accepts a start equal to the length. The first line
                         // is centred on the object's position and the others follow below it.
                         while (start <= text.size()) {
                             size_t nl = text.find('\n', start);
                             std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                             cv.TextCentered(line, {s.x, y}, size, c);
                             y += static_cast<float>(size) * 1.2f;
                             if (nl == std::string::npos) break;
                             start = nl + 1;
                         }
                     }});
}

void DrawWorld(SdlCanvas& canvas, const RenderSystem& scene, const Camera& cam) {
    Projector pj{&cam, static_cast<float>(canvas.height()), cam.transform()->position(), cam.transform()->forward()};
    // The direction towards the light used when no active directional light exists. Otherwise the
    // first one in the list wins, negated because its forward points away from the source.
    Vector3 toLight = Vector3(-0.3f, 1.0f, -0.5f).normalized();
    for (Light* l : scene.lights)
        if (l->isActiveAndEnabled() && l->type == LightType::Directional) {
            toLight = -l->transform()->forward();
            break;
        }
    std::vector<WorldItem> items;
    auto seen = [&cam](const Component& c) { return c.isActiveAndEnabled() && cam.SeesLayer(c.gameObject()->layer); };
    for (Renderer* r : scene.renderers) {
        if (!seen(*r)) continue;
        // Remembers where this renderer's items begin, since one renderer may queue many and the
        // bias and order below must reach just those.
        size_t first = items.size();
        if (auto* shape = dynamic_cast<ShapeRenderer*>(r)) AddShape(items, pj, *shape, toLight);
        else if (auto* line = dynamic_cast<LineRenderer*>(r)) AddLine(items, pj, *line);
        else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) AddSprite(items, pj, *sprite);
        for (size_t i = first; i < items.size(); ++i) {
            // A positive bias brings the items nearer in the sort, so they are painted later and
            // over their neighbours.
            items[i].depth -= r->depthBias;
            items[i].order = r->sortingOrder;
        }
    }
    for (ParticleSystem* ps : scene.particleSystems)
        if (seen(*ps)) AddParticles(items, pj, *ps);
    for (TextMesh* tm : scene.texts)
        if (seen(*tm)) AddText(items, pj, *tm);
    // Sorting order comes first, then far before near. Items of order 0 at depths 12 and 8 and one
    // of order 1 at depth 20 are painted 12, 8, 20. A stable sort keeps ties in the order they
    // were queued, so equal depths do not flicker between frames.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    for (const WorldItem& item : items) item.draw(canvas);
}

// --- the UI ------------------------------------------------------------------

struct UIView {
    const UIRoot* root;
    float height;
    Vector2 ToSdl(Vector2 ui) const {
        Vector2 s = root->UIToScreen(ui);
        return {s.x, height - s.y};
    }
};

// The quad of a local rectangle of a widget, in SDL pixels: top-left, top-right, bottom-right, bottom-left.
void LocalQuad(const UIView& v, const UIWidget& w, const UIRect& r, Vector2 (&q)[4]) {
    const Transform& t = *w.transform();
    // Local y grows upwards, so yMax is the top edge. The corners follow the widget when it turns:
    // the first is its own top-left, which need not be top-left on screen.
    const Vector3 c[4] = {{r.xMin, r.yMax, 0}, {r.xMax, r.yMax, 0}, {r.xMax, r.yMin, 0}, {r.xMin, r.yMin, 0}};
    for (int i = 0; i < 4; ++i) q[i] = v.ToSdl(v.root->WorldToUI(t.TransformPoint(c[i])));
}

// An upright rectangle in SDL pixels: top-left corner and size.
struct Box {
    float x, y, w, h;
};

Box BoundsOf(const Vector2 (&q)[4]) {
    float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// Paints a shape upright in its box. The corner radius matters only for rounded rectangles, and a
// Frame is filled solid here; its hollow form is drawn by DrawSprite.
void DrawShape(SdlCanvas& cv, UISpriteShape shape, const Box& b, float corner, const Color& c) {
    switch (shape) {
    case UISpriteShape::Rect:
    case UISpriteShape::Frame: cv.FillRect(b.x, b.y, b.w, b.h, c); break;
    case UISpriteShape::RoundedRect: cv.FillRoundedRect(b.x, b.y, b.w, b.h, corner, c); break;
    case UISpriteShape::Circle: cv.FillEllipse({b.x + b.w * 0.5f, b.y + b.h * 0.5f}, {b.w * 0.5f, b.h * 0.5f}, c); break;
    case UISpriteShape::Triangle: cv.FillPolygon({{b.x + b.w * 0.5f, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}}, c); break;
    case UISpriteShape::Diamond:
        cv.FillPolygon({{b.x + b.w * 0.5f, b.y}, {b.x + b.w, b.y + b.h * 0.5f}, {b.x + b.w * 0.5f, b.y + b.h}, {b.x, b.y + b.h * 0.5f}}, c);
        break;
    }
}

// Whether a quad (top-left, top-right, bottom-right, bottom-left) is an upright rectangle on screen.
bool Upright(const Vector2 (&q)[4]) {
    // Half a pixel of slant is tolerated. The order tests also turn away mirrored or half-turned
    // quads, whose edges are level but run the other way.
    return std::fabs(q[0].y - q[1].y) < 0.5f && std::fabs(q[0].x - q[3].x) < 0.5f && q[0].x <= q[1].x &&
           q[0].y <= q[3].y;
}

// The shape's outline in a w x h box (y down), as a convex polygon.
std::vector<Vector2> ShapeOutline(UISpriteShape shape, float w, float h, float corner) {
    switch (shape) {
    case UISpriteShape::Circle: {
        std::vector<Vector2> pts;
        for (int i = 0; i < 32; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / 32.0f;
            pts.push_back({w * 0.5f + std::cos(a) * w * 0.5f, h * 0.5f + std::sin(a) * h * 0.5f});
        }
        return pts;
    }
    case UISpriteShape::Triangle: return {{w * 0.5f, 0}, {w, h}, {0, h}};
    case UISpriteShape::Diamond: return {{w * 0.5f, 0}, {w, h * 0.5f}, {w * 0.5f, h}, {0, h * 0.5f}};
    case UISpriteShape::RoundedRect: {
        // The radius cannot exceed half the shorter side, or the arcs would cross: a 40 x 10 box
        // asked for 8 gets 5.
        float r = std::clamp(corner, 0.0f, std::min(w, h) * 0.5f);
        std::vector<Vector2> pts;
        const Vector2 centers[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 6; ++i) {
                // Each corner sweeps 90 degrees in steps of 15, starting at -90, which is up when
                // y grows down. Taking the centres from the top-right clockwise joins the four
                // arcs into one convex outline of 28 points.
                float a = (-90.0f + 90.0f * static_cast<float>(k) + 15.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
                pts.push_back({centers[k].x + std::cos(a) * r, centers[k].y + std::sin(a) * r});
            }
        return pts;
    }
    case UISpriteShape::Rect:
    case UISpriteShape::Frame: break;
    }
    return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

// A sprite turned on screen: its shape laid into the quad, inset by `inset` pixels.
void FillTurned(SdlCanvas& cv, const Vector2 (&q)[4], UISpriteShape shape, float corner, float inset, const Color& c) {
    Vector2 ex = q[1] - q[0], ey = q[3] - q[0];
    float w = ex.magnitude(), h = ey.magnitude();
    // Returns before the divisions below when the inset leaves nothing, which also covers a quad
    // with no width or height.
    if (w - 2 * inset <= 0.0f || h - 2 * inset <= 0.0f) return;
    ex = ex / w;
    ey = ey / h;
    std::vector<Vector2> pts;
    // The outline is built upright at the reduced size, then laid along the quad's unit edges. A
    // 100 x 40 quad with inset 3 gets a 94 x 34 outline moved 3 pixels in along both edges.
    for (Vector2 p : ShapeOutline(shape, w - 2 * inset, h - 2 * inset, corner))
        pts.push_back(q[0] + ex * (p.x + inset) + ey * (p.y + inset));
    cv.FillPolygon(pts, c);
}

void DrawTurnedSprite(SdlCanvas& cv, const UIView& v, const UISprite& s, const UISpriteData* data, const Color& fill,
                      const Color& tint, float scale) {
    // A fill shows its part of the rectangle; the shape is laid into that part.
    Vector2 q[4];
    LocalQuad(v, s, s.FilledLocalRect(), q);
    if (!data) return cv.FillQuad(q, fill);
    // The larger of two atlas borders, but at least 4, sets the rounding: borders 10 and 6 at
    // scale 2 give 10 * 2 * 0.6 = 12 pixels.
    float corner = static_cast<float>(std::max({data->border[0], data->border[2], 4})) * scale * 0.6f;
    float outline = static_cast<float>(data->outline) * scale;
    if (data->shape == UISpriteShape::Frame) {
        float o = std::max(outline, 1.0f);
        // Gives zero for an edge without length, so a collapsed quad does not divide by zero.
        auto unit = [](Vector2 d) {
            float m = d.magnitude();
            return m > 1e-6f ? d / m : Vector2(0, 0);
        };
        Vector2 ex = unit(q[1] - q[0]) * o, ey = unit(q[3] - q[0]) * o;
        Vector2 edges[4][4] = {{q[0], q[1], q[1] + ey, q[0] + ey}, {q[3] - ey, q[2] - ey, q[2], q[3]},
                               {q[0], q[0] + ex, q[3] + ex, q[3]}, {q[1] - ex, q[1], q[2], q[2] - ex}};
        for (auto& e : edges) cv.FillQuad(e, fill);
    } else if (outline > 0.0f && data->outlineColor.a > 0.0f) {
        // The whole shape goes down in the outline colour and the fill is laid over it, smaller by
        // the outline on every side. The fill's radius shrinks by the same amount, which keeps the
        // band even round the corners.
        FillTurned(cv, q, data->shape, corner, 0.0f, data->outlineColor * tint);
        FillTurned(cv, q, data->shape, std::max(corner - outline, 0.0f), outline, fill);
    } else {
        FillTurned(cv, q, data->shape, corner, 0.0f, fill);
    }
}

void DrawSprite(SdlCanvas& cv, const UIView& v, const UISprite& s, const UIDrawItem& item) {
    const UISpriteData* data = s.GetAtlasSprite();
    Color tint = s.color;
    // The draw item's alpha replaces the widget's own instead of multiplying it.
    tint.a = item.alpha;
    Color fill = data ? data->color * tint : tint;
    Vector2 full[4];
    LocalQuad(v, s, s.localRect(), full);
    Box whole = BoundsOf(full);
    // Turns sizes given in atlas units, such as borders and outlines, into screen pixels.
    float scale = v.root->pixelScale() * std::fabs(s.transform()->lossyScale().y);
    // Turned sprites take the polygon path, except those with a radial fill, which go on to the
    // pie below.
    if (!Upright(full) && !(s.isFilled() && s.fillDirection != UIFillDirection::Horizontal &&
                            s.fillDirection != UIFillDirection::Vertical))
        return DrawTurnedSprite(cv, v, s, data, fill, tint, scale);
    if (s.isFilled() && s.fillDirection != UIFillDirection::Horizontal && s.fillDirection != UIFillDirection::Vertical) {
        Vector2 centre{whole.x + whole.w * 0.5f, whole.y + whole.h * 0.5f};
        cv.FillPie(centre, {whole.w * 0.5f, whole.h * 0.5f}, s.fillAmount, !s.invert, fill);
        return;
    }
    Vector2 part[4];
    LocalQuad(v, s, s.FilledLocalRect(), part);
    Box b = BoundsOf(part);
    if (b.w <= 0.0f || b.h <= 0.0f) return;
    if (!data) {
        cv.FillQuad(part, fill);
        return;
    }
    SDL_Rect clip{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)), static_cast<int>(std::ceil(b.w)),
                  static_cast<int>(std::ceil(b.h))};
    SDL_Rect old;
    // The clip in force belongs to the draw item and is saved before it is narrowed. The flag is
    // needed as well, to know whether to restore a rectangle or switch clipping off.
    SDL_RenderGetClipRect(cv.renderer(), &old);
    bool hadClip = SDL_RenderIsClipEnabled(cv.renderer());
    if (s.isFilled()) {
        // Draw the whole shape and cut it to the filled part.
        SDL_Rect cut = clip;
        // Intersecting keeps the filled part inside the clip that was already set; replacing it
        // would let the sprite show outside.
        if (hadClip) SDL_IntersectRect(&old, &clip, &cut);
        cv.SetClip(&cut);
    }
    float corner = static_cast<float>(std::max({data->border[0], data->border[2], 4})) * scale * 0.6f;
    float outline = static_cast<float>(data->outline) * scale;
    if (data->shape == UISpriteShape::Frame) {
        float o = std::max(outline, 1.0f);
        cv.FillRect(whole.x, whole.y, whole.w, o, fill);
        cv.FillRect(whole.x, whole.y + whole.h - o, whole.w, o, fill);
        cv.FillRect(whole.x, whole.y, o, whole.h, fill);
        cv.FillRect(whole.x + whole.w - o, whole.y, o, whole.h, fill);
    } else if (outline > 0.0f && data->outlineColor.a > 0.0f) {
        Color oc = data->outlineColor * tint;
        DrawShape(cv, data->shape, whole, corner, oc);
        Box inner{whole.x + outline, whole.y + outline, whole.w - 2 * outline, whole.h - 2 * outline};
        DrawShape(cv, data->shape, inner, std::max(corner - outline, 0.0f), fill);
    } else {
        DrawShape(cv, data->shape, whole, corner, fill);
    }
    if (!data->glyph.empty()) {
        // The glyph takes 55 percent of the shorter side, at least 6 pixels: a 40 x 30 sprite gets
        // 16.
        int size = std::max(6, static_cast<int>(std::min(whole.w, whole.h) * 0.55f));
        Color gc = data->glyphColor * tint;
        cv.TextCentered(data->glyph, {whole.x + whole.w * 0.5f, whole.y + whole.h * 0.5f}, size, gc);
    }
    // Comes after the glyph so that this is cut to the filled part too. A return added between the
    // narrowing and this line would leave the clip changed.
    if (s.isFilled()) cv.SetClip(hadClip ? &old : nullptr);
}

void DrawTexture(SdlCanvas& cv, const UIView& v, const UITexture& t, const UIDrawItem& item, const std::string& dir) {
    Color tint = t.color;
    tint.a = item.alpha;
    Vector2 q[4];
    LocalQuad(v, t, t.FilledLocalRect(), q);
    // The picture is tried only for an unfilled widget, because Image stretches the whole file
    // over the quad and would squeeze it into a filled part. When it reports failure, the plain
    // tinted quad stands in.
    if (t.mainTexture && !t.mainTexture->name.empty() && !t.isFilled() &&
        cv.Image(dir + "/textures/" + t.mainTexture->name + ".png", q, tint))
        return;
    cv.FillQuad(q, tint);
}

void DrawLabel(SdlCanvas& cv, const UIView& v, UILabel& label, const UIDrawItem& item) {
    const TextLayout& layout = label.ProcessText();
    if (layout.lines.empty()) return;
    float scale = v.root->pixelScale() * std::fabs(label.transform()->lossyScale().y);
    // Rounded to whole pixels, as the canvas takes integer text sizes, and at least 1.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale)));
    Vector2 q[4];
    LocalQuad(v, label, label.localRect(), q);
    Box b = BoundsOf(q);
    float lineH = static_cast<float>(layout.lineHeight) * scale;
    float textH = lineH * static_cast<float>(layout.lines.size());
    float po = label.pivotOffset().y;
    // The pivot's height decides where the text block sits. In a box from y = 50 and 100 high, 40
    // pixels of text start at 50 for a top pivot, 110 for a bottom one and 80 in between.
    float y = po > 0.75f ? b.y : (po < 0.25f ? b.y + b.h - textH : b.y + (b.h - textH) * 0.5f);
    UITextAlignment align = label.effectiveAlignment();
    Color tint = label.color;
    tint.a = item.alpha;
    // Effect copies in screen pixels (y down), drawn under the text.
    std::vector<Vector2> effect;
    for (Vector2 o : label.EffectOffsets()) effect.push_back({o.x * scale, -o.y * scale});
    Color effectColor = label.effectColor;
    effectColor.a *= item.alpha;
    for (const TextLine& line : layout.lines) {
        float w = 0.0f;
        // The runs are measured at the same size and weight as they are drawn, since right and
        // centred lines need their full width before the first run is placed.
        for (const TextRun& run : line.runs) w += static_cast<float>(cv.MeasureText(run.text, px, run.bold));
        // For a box at x = 20 and 200 wide, a line of 80 starts at 20 when left, 140 when right,
        // and 80 for any other alignment.
        float x0 = align == UITextAlignment::Left ? b.x : (align == UITextAlignment::Right ? b.x + b.w - w : b.x + (b.w - w) * 0.5f);
        // Each effect copy repeats the whole line at its offset and steps x by the width Text
        // returns, so the copies stay in step with the runs painted over them.
        for (Vector2 o : effect) {
            float x = x0 + o.x;
            // The copy keeps the alpha of each run's own colour tag.
            for (const TextRun& run : line.runs) {
                Color c = effectColor;
                c.a *= run.color.a;
                x += static_cast<float>(cv.Text(run.text, x, y + o.y, px, c, run.bold));
            }
        }
        float x = x0;
        for (const TextRun& run : line.runs) x += static_cast<float>(cv.Text(run.text, x, y, px, run.color * tint, run.bold));
        y += lineH;
    }
}

void DrawUI(SdlCanvas& canvas, Engine& engine) {
    UISystem* ui = engine.FindSystem<UISystem>();
    if (!ui) return;
    const std::string dir = UIAtlas::directory();
    float height = static_cast<float>(canvas.height());
    for (const UIDrawItem& item : ui->CollectDrawList()) {
        // Built anew for each item, because the items carry their own root.
        UIView v{item.root, height};
        if (item.clipped) {
            // The top edge is yMax, which becomes the smaller y after the flip, so a is the
            // top-left and b the bottom-right corner.
            Vector2 a = v.ToSdl({item.clip.xMin, item.clip.yMax});
            Vector2 b = v.ToSdl({item.clip.xMax, item.clip.yMin});
            SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                       static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
            canvas.SetClip(&r);
        } else {
            // The clip stays on the canvas between items, so an unclipped one has to clear what
            // its predecessor set.
            canvas.SetClip(nullptr);
        }
        UIWidget* w = item.widget;
        if (auto* label = dynamic_cast<UILabel*>(w)) DrawLabel(canvas, v, *label, item);
        else if (auto* sprite = dynamic_cast<UISprite*>(w)) DrawSprite(canvas, v, *sprite, item);
        else if (auto* tex = dynamic_cast<UITexture*>(w)) DrawTexture(canvas, v, *tex, item, dir);
    }
    // Leaves no clip behind, since DrawFrame may paint another camera pass after the UI.
    canvas.SetClip(nullptr);
}

} // namespace

// Paints the whole frame but does not present it; that is left to the caller.
void DrawFrame(SdlCanvas& canvas, Engine& engine, const RenderSystem& scene) {
    std::vector<CameraPass> passes = scene.CameraPasses();
    // Cleared once, with the first camera's background, so later passes paint over earlier ones.
    // Without cameras a dark grey is used and the UI still appears.
    canvas.Clear(passes.empty() ? Color(0.08f, 0.08f, 0.1f, 1.0f) : passes.front().camera->backgroundColor);
    bool uiDrawn = false;
    for (const CameraPass& pass : passes) {
        // The UI goes in just before the first pass marked to lie over it, and the flag keeps a
        // second such pass from painting it again over the first.
        if (pass.overUI && !uiDrawn) {
            DrawUI(canvas, engine);
            uiDrawn = true;
        }
        DrawWorld(canvas, scene, *pass.camera);
    }
    // With no such pass, the UI ends up on top of the world.
    if (!uiDrawn) DrawUI(canvas, engine);
}

} // namespace engine
